#pragma once

#include <deque>
#include <memory>
#include <string>

#include "core/ClassWide.h"
#include "core/OwnerCallback.h"
#include "core/ScreenKit.h"
#include "core/VHScreen.h"

namespace vh {

// A box hanging from the top edge that shows queued messages one after
// another; OK on an empty queue closes it and its owner hears dialogClosed.
class VHDialogMessage : public VHScreen, public OwnedWindow {
  public:
    using VHScreen::VHScreen;

    // Messages waiting, oldest first; outlives every box.
    static inline ClassWide<std::deque<std::string>> msgQueue{};
    static void addMessage(std::string text) { msgQueue->push_back(std::move(text)); }

    std::shared_ptr<KitLabel> msgLabel;

    void startAnim() override;
    // The oldest queued message, or the end of the box when none is left.
    void showTextValue();
    void unLoad() override;

  private:
    std::shared_ptr<DisplayObject> box_;
};

}  // namespace vh
