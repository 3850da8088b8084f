#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClassWide.h"
#include "core/NeighbourOpeners.h"
#include "core/VHScreenEx.h"
#include "downloaders/files/LoaderCallers.h"
#include "downloaders/widgets/VHImageEx.h"
#include "platform/runtime/Timer.h"
#include "screens/common/SubWindowHost.h"
#include "screens/conquest/ConquestTables.h"

namespace vh {

class BitmapTextField;
class DisplayObject;
class GpuButton;
class GpuImage;
class ParticleSystem;
class Tween;

// The conquest map: one of five regional maps with its villages and
// fortresses, drawn from the built-in table, and who holds them and how
// each siege stands, from the server's status reply, asked when the map
// picture has come and every 10 s while the world connection is open. A
// tapped construction offers the actions that fit its state: attack, join
// or watch a siege (a village's in the duel, a fortress's in the bracket),
// information and production. Every change of map is a new screen.
class VHConquestMapEx : public VHScreenEx,
                        public IVHImageExListener,
                        public IVHClanLogoLoaderCaller,
                        public SubWindowHost {
  public:
    static constexpr const char* kName = "VHConquestMapEx";
    static constexpr const char* kCover = "backDisableSub";
    static constexpr int64_t kPollMs = 10000;
    static constexpr int64_t kFlickerMs = 500;

    explicit VHConquestMapEx(Vorhast* parent);
    ~VHConquestMapEx() override;

    // What steers the next map screen, kept across logins.
    static inline ClassWide<std::optional<std::string>> currentMap{};
    static inline ClassWide<std::optional<std::string>> focusOnConstruction{};
    // Set by the duel and the bracket as they leave a siege, through the
    // map's opener.
    static constexpr ClassWide<bool>& focusOnLastConstruction =
        ConquestMapSeam::focusOnLastConstruction;
    static inline ClassWide<std::optional<std::string>> lastStepClickedStatic{std::string()};
    static inline ClassWide<bool> showConnsGobal{true};

    // The last status reply (none until the first) and the construction
    // selected on this screen ("" when none).
    std::optional<APIPackage> serverStatus;
    std::string lastStepClicked;
    bool allowClicks = true;
    bool showingConns = false;
    bool killConns = false;
    // The construction whose siege the server just started, until the next
    // status drawing reaches it; whether it was taken at once.
    std::optional<std::string> lastStepAttacked;
    bool lastStepAttackedWasTaken = false;

    void startLoad() override;
    void startAnim() override;
    void unLoad() override;
    void imageExLoaded(VHImageEx& image) override;
    void imageLoaded(const std::shared_ptr<const BitmapData>&, const std::string&) override {}
    void textureLoaded(const std::shared_ptr<Texture>& texture, const std::string& tag) override;

    std::optional<conquest::ConstructionStatus> getConstructionRemoteInfo(
        std::string_view code) const;
    void fetchConstructionsStatus();
    // The status reply, also as the information pop-up hands it on.
    void constructionsStatusArrived(const APIPackage& status);
    void checkIfHasAttacks();
    void checkIfIsDeath();

    // Selection and the actions on it.
    void selectFortress(const std::string& code);
    void btnCloseClicked();
    void btnAttackClicked();
    void btnJoinClicked();
    void btnObserveClicked();
    void btnInfoClicked();
    void btnProductionClicked();
    void btnToolbarProductionClicked();
    void btnEventsClicked();
    void btnHelpClicked();
    void btnPhantomClicked();
    void btnExitClicked();
    void btnArrowClicked(const std::string& neighbour);
    void gotoDuel(const std::string& duelId);
    void dialogOptionClosed(bool confirmed) override;
    void subWindowClosed() override;

    // The connection paths and the effects of a change.
    void btnConnectionsClicked();
    void showConnections();
    void hideConnections();
    void processMagicEvent(const std::shared_ptr<DisplayObject>& from,
                           const std::shared_ptr<DisplayObject>& to);

    // What the drawing keeps of one construction; tests read it.
    struct Drawn {
        std::shared_ptr<GpuButton> button;
        std::shared_ptr<ParticleSystem> smoke;
        std::shared_ptr<GpuImage> plate;
        std::shared_ptr<BitmapTextField> stateLabel;
        std::shared_ptr<GpuImage> landlord;
        std::shared_ptr<GpuImage> logo;
        std::shared_ptr<GpuImage> pole;
        // The kingdom whose emblem was asked for last, owner and attacker.
        std::optional<std::string> ownerAsked;
        std::optional<std::string> attackerAsked;
        std::shared_ptr<GpuImage> banner;
        std::shared_ptr<GpuImage> attackerLogo;
        std::shared_ptr<GpuImage> barBack[2];
        std::shared_ptr<GpuImage> barValue[2];
        std::shared_ptr<GpuImage> playersIcon[2];
        std::shared_ptr<GpuImage> pointsIcon[2];
        std::shared_ptr<BitmapTextField> counter[2];
        std::shared_ptr<GpuImage> timePlate;
        std::shared_ptr<BitmapTextField> timeText;
        int percent[2] = {100, 100};
        bool fighting = false;
        std::string startMinutes;
    };
    const Drawn* drawnOf(std::string_view code) const;
    // The paths' emitters running now.
    size_t pathEmitters() const { return emitters_.size(); }

  private:
    struct Emitter;

    Vorhast& app() { return *parentVorhast; }
    float s(float v) const;
    // A request whose answer comes to this map alone.
    template <class Handler>
    void ask(const std::string& rule, const std::string& params, Handler handler);
    void buildToolbar();
    void placeMap();
    void addArrows();
    void tick();
    void drawEntry(const APIPackage& p, int n);
    Drawn& constructionOf(const std::string& code, const ConstructionRecord& record, bool& created);
    void drawOwner(Drawn& d, const std::string& code, const std::optional<std::string>& owner);
    void drawSiege(Drawn& d, const std::string& code, const APIPackage& p, int n, bool created);
    void drawPeace(Drawn& d);
    void setBar(Drawn& d, int side, int percent);
    void askEmblem(const std::string& kingdom, const std::string& tag);
    void placeOwnerLogo(Drawn& d, const std::shared_ptr<Texture>& texture);
    void showPointer(const std::string& code, bool temporary);
    void removePointer();
    void siegeStartedStep(const std::string& code);
    void flickerStep();
    void cover();
    // The six action buttons, built on the first selection.
    void buildActions();
    void hideActions();
    void showAction(std::string_view name, bool shown);
    void joinSiege(bool observe);
    void refused(const std::string& text);
    void siegeAnswered(const APIPackage& p);
    void duelJoinAnswered(const APIPackage& p);
    void matchJoinAnswered(const APIPackage& p);
    void openBracketOn(const std::string& matchId);
    void startLeg(const std::shared_ptr<Emitter>& e);
    void legEnded(const std::shared_ptr<Emitter>& e);
    std::shared_ptr<Tween> tween(const std::shared_ptr<Tweenable>& target, double seconds,
                                 double (*ease)(double));

    std::shared_ptr<VHImageEx> backImage_;
    bool backgroundLoaded_ = false;
    std::optional<conquest::MapRecord> mapRecord_;
    // The table's records of this map's constructions, by code.
    std::map<std::string, ConstructionRecord, std::less<>> records_;
    std::shared_ptr<BitmapTextField> loading_;
    std::shared_ptr<GpuButton> btnEvents_;
    std::shared_ptr<GpuButton> btnAlert_;
    std::shared_ptr<GpuButton> btnProduction_;
    std::shared_ptr<GpuButton> btnConnections_;
    std::shared_ptr<GpuButton> btnPhantom_;
    std::optional<Timer> poll_;
    std::optional<Timer> flicker_;
    bool alertOwn_ = true;
    bool firstReply_ = true;
    std::map<std::string, Drawn, std::less<>> drawn_;
    std::shared_ptr<GpuImage> pointer_;
    std::shared_ptr<ScreenBase> balloon_;
    bool actionsBuilt_ = false;
    std::map<std::string, std::vector<std::shared_ptr<DisplayObject>>, std::less<>> actions_;
    std::vector<std::shared_ptr<DisplayObject>> badges_;
    std::vector<std::shared_ptr<Emitter>> emitters_;
};

}  // namespace vh
