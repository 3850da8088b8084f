#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/VHScreenEx.h"

namespace vh {

class GpuButton;
class GpuImage;
class Texture;
class VHCardInstanceEx;

// The prizes of a tournament or of a ranking's season: gold and a card for
// each of the first three places and a line for the places after them,
// over a dimmed picture of the classic layer, which is hidden while the
// pop-up shows and comes back however it ends. Opened by openPrizes.
class VHPrizesEx : public VHScreenEx {
  public:
    explicit VHPrizesEx(Vorhast* parent) : VHScreenEx(parent) {}
    ~VHPrizesEx() override;

    static constexpr const char* kMatch = "MATCH";
    static constexpr const char* kSeasonPlayer = "SEASSON_PLAYER";
    static constexpr const char* kSeasonKingdom = "SEASSON_KINGDOM";

    void startLoad() override;
    void startAnim() override;
    void afterStart() override;
    // Lays the backdrop, builds the labels of the mode and asks for the
    // prizes. Called before the pop-up is placed, it runs once placed.
    void loadInformation(const std::string& mode);
    void setCardPrize(const std::string& place, const std::string& code);
    void btnExitClicked();
    void unLoad() override;

    std::string matchId;
    std::string selectedSeason;
    std::string currentMode;
    // Told once when the pop-up ends, by its close or by a switch.
    std::function<void()> onClosed;
    std::vector<std::shared_ptr<VHCardInstanceEx>> cards;

  private:
    void matchPrizesArrived(const APIPackage& p);
    void seasonPrizesArrived(const APIPackage& p);
    void daysArrived(const APIPackage& p);
    void addLabel(const std::string& name, const std::string& text, float size, float x, float y,
                  float w, float h);
    void setLabel(const std::string& name, const std::string& text);
    std::string text(std::string_view key) const;
    std::shared_ptr<GpuImage> rootLayer(std::shared_ptr<Texture> texture, const char* name,
                                        size_t at);
    bool isMatch() const { return currentMode == kMatch; }

    std::shared_ptr<GpuImage> backAll_;
    std::shared_ptr<GpuImage> backDisable_;
    std::shared_ptr<Texture> snapshot_;
    std::optional<std::string> pendingMode_;
    bool started_ = false;
    bool hidClassic_ = false;
};

}  // namespace vh
