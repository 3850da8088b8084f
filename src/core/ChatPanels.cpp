/*
 * Gives both chat panels their minimal behaviour: each message becomes one plain label added as a
 * child of the panel. Everything that needs the application goes through parentVorhast, and
 * without it no line is made.
 */
#include "core/ChatPanels.h"

#include "core/ScreenKit.h"
#include "core/Vorhast.h"

namespace vh {

void ChatPanel::startAnim() {
    setName("VHChat");
    // ChatHost reads globalVHChat straight after building the panel, so without this entry
    // showChat would find nothing to show.
    if (parentVorhast) parentVorhast->globalVHChat = self<ChatPanel>();
}

std::shared_ptr<KitLabel> ChatPanel::plainLine(const std::string& text, uint32_t rgb) {
    if (!parentVorhast) return nullptr;
    auto line = parentVorhast->kit().label(parentVorhast->littleFormat);
    // The kit's labels take text as it is: a "<b>" typed by a player is
    // shown, not obeyed.
    line->setText(text);
    line->setColor(rgb);
    return line;
}

void ChatPanel::createNormalMsgVisual(const std::string& sender, const std::string& text,
                                      uint32_t rgb) {
    (void)sender;
    // This base shows the text alone, without its sender; a null line is skipped.
    if (auto line = plainLine(text, rgb)) addChild(line);
}

void ChatPanel::flushMessageHistory() {
    // Drops every child, not just message lines, so a derived panel that keeps other children here
    // must override this.
    removeChildren();
}

void ChatPanel::unLoad() {
    if (auto p = parent()) p->removeChild(shared_from_this());
    VHScreen::unLoad();
}

std::string SimpleChat::lineText(const std::string& sender, const std::string& text) {
    if (sender == "ADMIN" || sender == "ADMINCONS") return "> " + text;
    return "<" + sender + ">: " + text;
}

void SimpleChat::addText(const std::string& sender, const std::string& text, uint32_t rgb,
                         bool quiet) {
    if (!parentVorhast) return;
    auto line = parentVorhast->kit().label(parentVorhast->littleFormat);
    line->setText(lineText(sender, text));
    line->setColor(rgb);
    addChild(line);
    if (!quiet) parentVorhast->expandChat();
}

void SimpleChat::unLoad() {
    if (auto p = parent()) p->removeChild(shared_from_this());
    VHScreen::unLoad();
}

}  // namespace vh
