#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"
#include "downloaders/files/LoaderCallers.h"
#include "screens/common/ScreenParts.h"
#include "screens/common/SubWindowHost.h"
#include "screens/progress/RankingTables.h"

namespace vh {

class KitLabel;

// A ranking pop-up over the hub: one table of the world server at a time,
// ten rows a page with the emblems of the kingdoms, the own row below them,
// the table chosen by code, scope and season; help for each code, the
// season's prizes and, for players, a row's character sheet. The player
// and kingdom rankings are this pop-up over the data of their twin.
class RankingPopUp : public VHScreen,
                     public HubPopUp,
                     public SubWindowHost,
                     public IVHClanLogoLoaderCaller {
  public:
    RankingPopUp(Vorhast* parent, const progress::RankingTwin& twin)
        : VHScreen(parent), twin_(twin) {}
    ~RankingPopUp() override;

    void linkHub(const std::weak_ptr<ScreenBase>& hub) override { parentVHScreen = hub; }
    // The character sheet opened from a row closed.
    void subWindowClosed() override { playerInfoClosed(); }

    void startAnim() override;
    void unLoad() override;
    void launchTutorialStep(const std::string& code) override;

    void fetchValues();
    void fetchMyRank();
    void showValues();
    void cleanControls();
    void cleanAllLogos();
    void playerInfoClosed();

    void btnRTopClicked();
    void btnLTopClicked();
    void btnScopeClicked();
    void btnRSeasonClicked();
    void btnLSeasonClicked();
    void scrollerDownLClicked();
    void scrollerDownRClicked();
    void btnPrizesClicked();
    void btnHelpClicked();
    void btnCancelClicked();
    void btnPlayerInfoClicked(size_t row);

    void imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                     const std::string& id) override;
    void textureLoaded(const std::shared_ptr<Texture>&, const std::string&) override {}

    const progress::RankingTwin& twin() const { return twin_; }

    // Empty until the season is known: the code, scope and season arrows
    // and the awards wait for it.
    std::vector<std::string> topTypes;
    size_t idxTop = 0;
    bool isTotal = false;
    int totalSeasons = 0;
    int idxSelectedSeason = 0;
    size_t idxTopPos = 0;
    std::vector<std::vector<std::string>> serverResults;
    std::vector<std::shared_ptr<DisplayObject>> buttons;
    std::weak_ptr<ScreenBase> openedPlayerInfo;
    std::weak_ptr<ScreenBase> parentVHScreen;

  private:
    void build();
    void seasonArrived(const APIPackage& p);
    void valuesArrived(const APIPackage& p);
    void ownRowArrived(const APIPackage& p, const std::string& code);
    void afterScopeOrSeason();
    void showSeasonLabel();
    void prizesClosed();
    void setLabel(const std::string& name, const std::string& text);
    void setTitle(const std::string& text);
    void setCount(const std::string& text);
    void setOneLine(const TextFormat& format, const std::string& text, const parts::LabelAt& at);
    std::string text(std::string_view key) const;
    std::shared_ptr<KitLabel> labelNamed(const std::string& name) const;
    progress::TableChoice choice() const;
    const progress::RankingCode& shownCode() const;

    const progress::RankingTwin& twin_;
    // Emblems on their way, by kingdom id: each is downloaded once at a
    // time, whichever rows wait for it.
    std::set<std::string> emblemsAsked_;
    std::vector<std::shared_ptr<KitLabel>> pos_, names_, values_;
    bool tableAnswered_ = true;
    bool ownAnswered_ = true;
    bool sheetOpen_ = false;
    bool closing_ = false;
};

// The player ranking.
class VHTops : public RankingPopUp {
  public:
    explicit VHTops(Vorhast* parent) : RankingPopUp(parent, progress::playerRanking()) {}
};

// The kingdom ranking.
class VHTopsKingdom : public RankingPopUp {
  public:
    explicit VHTopsKingdom(Vorhast* parent) : RankingPopUp(parent, progress::kingdomRanking()) {}
};

}  // namespace vh
