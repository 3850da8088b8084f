#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/ScreenKit.h"
#include "core/VHScreen.h"
#include "downloaders/files/LoaderCallers.h"

namespace vh {

// The illustrated guide: 28 slides in a fixed order over the whole stage,
// each a picture from the content host with its caption and counter,
// browsed with two arrows. It opens at the slide the class-wide start
// slide names (ManualSeam::startSlide), neither dims nor tells its opener,
// and never takes the replies.
class VHManual : public VHScreen, public IVHCardLoaderCaller {
  public:
    using VHScreen::VHScreen;

    static constexpr std::array<const char*, 28> slides = {"man_objetive",
                                                           "man_city",
                                                           "man_deck",
                                                           "man_duels1",
                                                           "man_duels2",
                                                           "man_duels3",
                                                           "man_duels4",
                                                           "man_duels5",
                                                           "man_duels6",
                                                           "man_duels7",
                                                           "man_duels8",
                                                           "man_duels9",
                                                           "man_duels10",
                                                           "man_duels11",
                                                           "man_duels12",
                                                           "man_duels13",
                                                           "man_duels14",
                                                           "man_duels15",
                                                           "man_duels16",
                                                           "man_duels17",
                                                           "man_power",
                                                           "man_creature",
                                                           "man_object",
                                                           "man_skills",
                                                           "man_conquering",
                                                           "man_conquering2",
                                                           "man_conquering_village",
                                                           "man_conquering_fortress"};
    // The design stage the manual covers, and the slide's margin in it.
    static constexpr float kStageW = 500;
    static constexpr float kStageH = 375;
    static constexpr float kSlideMargin = 45;

    // The slide a start key opens at: the first for none or an unknown key.
    static size_t startPosition(const std::optional<std::string>& key);
    // The picture of a slide in the player's language.
    static std::string pictureName(size_t position);

    void startAnim() override;
    void unLoad() override;

    void imageLoaded(const std::shared_ptr<const BitmapData>& data) override;
    void imageFailed() override;
    void textureLoaded(const std::shared_ptr<Texture>&) override {}
    void loadActiveSlide();
    void rClicked();
    void lClicked();
    void btnCloseClicked();

    size_t idx = 0;
    bool loading() const { return loading_; }

  private:
    void build();
    // The current slide's caption, counter and arrows, and its picture when
    // there is one.
    void showSlide(const std::shared_ptr<const BitmapData>& data);
    void setCaption(const std::string& text);
    // The screen's height, the top of the design stage centred on it, and
    // the part of the stage the screen shows, all in design units.
    float screenH() const;
    float stageTop() const;
    float viewTop() const;
    float viewBottom() const;

    std::shared_ptr<DisplayObject> btnLeft_;
    std::shared_ptr<DisplayObject> btnRight_;
    std::shared_ptr<KitLabel> statusLabel_;
    std::shared_ptr<KitLabel> pageLabel_;
    bool loading_ = false;
};

}  // namespace vh
