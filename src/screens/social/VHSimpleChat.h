#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "core/ChatPanels.h"

namespace vh {

class KitLabel;
class Timer;

// The compact chat at the top left of every screen: the last six lines of
// every kind. It unfolds by itself for the lines meant for the player and
// folds again 5000 ms later; its tab folds and unfolds it by hand and tells,
// while folded, of lines and challenges that arrived.
class VHSimpleChat : public SimpleChat {
  public:
    using SimpleChat::SimpleChat;
    ~VHSimpleChat() override;

    static constexpr int64_t kCollapseMs = 5000;
    static constexpr size_t kMaxLines = 6;

    void startAnim() override;
    void unLoad() override;
    void dataReceived(const APIPackage& package) override;
    void addText(const std::string& sender, const std::string& text, uint32_t rgb,
                 bool quiet = false) override;
    void setIsExpanded(bool expanded) override;
    void reorderMsgs();

    bool manualExpanded = false;
    std::unique_ptr<Timer> chatTimer;
    std::shared_ptr<DisplayObject> back;
    std::shared_ptr<DisplayObject> chatTabClose;
    std::shared_ptr<DisplayObject> chatTabDuel;
    std::shared_ptr<DisplayObject> chatTabSaid;
    std::shared_ptr<DisplayObject> chatGoto;
    std::deque<std::shared_ptr<KitLabel>> msgs;

  private:
    enum class Look { Collapsed, Close, Duel, Said };
    void showLook(Look look);
    void tabPressed();
};

}  // namespace vh
