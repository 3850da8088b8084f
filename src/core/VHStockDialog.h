#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/OwnerCallback.h"
#include "core/ScreenKit.h"
#include "core/VHScreen.h"

namespace vh {

// What the information, confirm and wait dialogs share: the owner that
// opened them, the box, the icon and the message label sized to the text,
// and closing before the owner hears of it.
class VHStockDialog : public VHScreen, public OwnedWindow {
  public:
    using VHScreen::VHScreen;

    // Shows the text, sizes the box to it and centres the window.
    virtual void setTextValue(const std::optional<std::string>& text) = 0;

    std::shared_ptr<KitLabel> msgLabel;
    // The box's height in design units after the last setTextValue.
    float boxDesignHeight() const { return boxH_; }

    // One leading line break is dropped from a dialog's text; a second stays.
    static std::string dropLeadingBreak(std::string text);

  protected:
    struct Layout {
        std::string_view icon;
        float iconW, iconH;
        float labelW;
        float labelLeft;
        // Added to the text height to make the box; and the least box height.
        float extraH;
        float minH;
        float labelTop, labelTopAtMin;
        // How far above the box's centre the icon's centre sits.
        float iconRaise;
    };

    // Builds box, icon and label at the box picture's own proportions.
    void buildParts(const Layout& layout);
    // Applies the text rules and lays the parts out for it.
    void layoutForText(std::string text);
    // Takes the window out of the classic layer while it still can.
    void takeOut();
    template <class F>
    void tellOwner(F&& f) {
        callOwner(owner, std::forward<F>(f));
    }

    std::shared_ptr<Container> box;
    std::shared_ptr<DisplayObject> icon;

  private:
    // Lays the box's parts out for its height.
    void sizeBox();
    void centreOnStage();
    Layout layout_{};
    float boxH_ = 0;
};

}  // namespace vh
