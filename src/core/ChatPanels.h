#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/ClassWide.h"
#include "core/VHScreen.h"

namespace vh {

class KitLabel;

// What the core relies on of the chat panel "VHChat": it lives on across
// every screen switch, shown or hidden, and hears the chat rules from the
// core's reply handling. The chat module's panel derives from it; this base
// does the least the core needs, so the core works while the panel is not
// built.
class ChatPanel : public VHScreen {
  public:
    using VHScreen::VHScreen;

    // Enters itself as the application's chat panel and takes its name.
    void startAnim() override;
    // One line: a sender ("ADMIN" for the operators), the text and its
    // colour (24-bit RGB). The text is another person's and shows as it
    // was written, never as markup.
    virtual void createNormalMsgVisual(const std::string& sender, const std::string& text,
                                       uint32_t rgb);
    // Lays the lines out again, the newest lowest.
    virtual void rearrangeMsgs() {}
    // Marks the chat balloon: unread lines wait.
    virtual void setRedBallon() {}
    // Scrolls so that the newest lines show.
    virtual void resetContentPosition() {}
    // The panel was shown (true) or hidden (false).
    virtual void notifyChatState(bool open) { (void)open; }
    // Forgets the room and duel histories and every line shown.
    virtual void flushMessageHistory();
    // Takes itself out of the classic layer, then the base's release.
    void unLoad() override;

    // Back to the room tab and its history.
    virtual void switchToChatMode() {}
    // To the duel tab, which speaks to `duelId`'s chat.
    virtual void switchToDuelMode() {}

    // The duel whose chat the duel tab speaks to; none outside a duel.
    std::optional<std::string> duelId;
    // The GPU screen told when the panel opens or closes over it.
    std::weak_ptr<ScreenBase> parentVHScreenEx;

  protected:
    // A line as plain text in the application's chat format.
    std::shared_ptr<KitLabel> plainLine(const std::string& text, uint32_t rgb);
};

// What the core relies on of the compact chat "VHSimpleChat": the latest
// lines at the top left, folded to its tab when idle. The chat module's
// compact chat derives from it.
class SimpleChat : public VHScreen {
  public:
    using VHScreen::VHScreen;

    // The sender's mark and the text as the line shows them: "> " for the
    // operators ("ADMIN", "ADMINCONS"), "<sender>: " for anyone else.
    static std::string lineText(const std::string& sender, const std::string& text);
    // Adds a line (plain text, never markup) and unfolds unless `quiet`.
    virtual void addText(const std::string& sender, const std::string& text, uint32_t rgb,
                         bool quiet = false);
    // Shows its lines (true) or only its tab (false).
    virtual void setIsExpanded(bool expanded) { isExpanded = expanded; }
    void unLoad() override;

    // The tab at its right edge that shows while it is folded; null until
    // the compact chat has built it.
    std::shared_ptr<DisplayObject> chatTab;
    // Whether the compact chat is unfolded, client-wide.
    static inline ClassWide<bool> isExpanded{false};
};

}  // namespace vh
