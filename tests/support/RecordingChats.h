/*
 * Chat doubles that write each call they override as one line into a log shared with the test.
 * Some calls also run the base class, others end at the log. As the log is shared, lines from
 * several recorders stand in the order the calls came.
 */
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "core/ChatPanels.h"
#include "core/Vorhast.h"
#include "support/RecordingScreens.h"

namespace vh::test {

// Gives six lower-case hex digits. The mask drops the top byte, so 0xFF00FF00 gives "00ff00", and
// it keeps the text within the buffer's seven characters and end mark.
inline std::string hexColour(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06x", rgb & 0xFFFFFFu);
    return text;
}

// A chat panel that logs what the core asks of it, after the seam's own
// part.
class RecordingChatPanel : public ChatPanel {
  public:
    RecordingChatPanel(Vorhast* app, std::shared_ptr<CallLog> log)
        : ChatPanel(app), log_(std::move(log)) {}
    void startLoad() override { note("startLoad"); }
    void startAnim() override {
        ChatPanel::startAnim();
        note("startAnim");
    }
    void dataReceived(const APIPackage& p) override {
        note("dataReceived(" + p.rule().value_or("") + ")");
    }
    void createNormalMsgVisual(const std::string& sender, const std::string& text,
                               uint32_t rgb) override {
        ChatPanel::createNormalMsgVisual(sender, text, rgb);
        note("createNormalMsgVisual(" + sender + "|" + text + "|" + hexColour(rgb) + ")");
    }
    // Logged before the base runs, as in dialogOptionClosed and unLoad, so anything the base sets
    // off that reaches the same log follows this line. The calls that log after the base put such
    // lines first.
    void dialogClosed() override {
        note("dialogClosed");
        ChatPanel::dialogClosed();
    }
    void dialogOptionClosed(bool ok) override {
        note(std::string("dialogOptionClosed(") + (ok ? "true" : "false") + ")");
        ChatPanel::dialogOptionClosed(ok);
    }
    void rearrangeMsgs() override { note("rearrangeMsgs"); }
    void setRedBallon() override { note("setRedBallon"); }
    void resetContentPosition() override { note("resetContentPosition"); }
    void notifyChatState(bool open) override {
        note(std::string("notifyChatState(") + (open ? "true" : "false") + ")");
    }
    void flushMessageHistory() override {
        ChatPanel::flushMessageHistory();
        note("flushMessageHistory");
    }
    void unLoad() override {
        note("unLoad");
        ChatPanel::unLoad();
    }

  private:
    // The prefix is fixed, so expected lines read the same whatever the panel is called.
    void note(const std::string& what) { log_->push_back("VHChat." + what); }
    std::shared_ptr<CallLog> log_;
};

// A compact chat of a fixed design size with its tab at the right edge,
// logging what the core asks of it.
class RecordingSimpleChat : public SimpleChat {
  public:
    static constexpr float kWidth = 200;
    static constexpr float kHeight = 80;
    static constexpr float kTabWidth = 12;

    RecordingSimpleChat(Vorhast* app, std::shared_ptr<CallLog> log)
        : SimpleChat(app), log_(std::move(log)) {}
    // Places real pictures, not just a log line, so the chat has a size on stage. The tab starts
    // at 200 - 12 = 188 and ends flush with the back's right edge.
    void startLoad() override {
        note("startLoad");
        parentVorhast->placePicture(*this, "backOpaque",
                                    {.name = "chatBack", .width = kWidth, .height = kHeight});
        chatTab = parentVorhast->placePicture(
            *this, "backOpaque",
            {.name = "chatTab", .x = kWidth - kTabWidth, .width = kTabWidth, .height = kHeight});
    }
    void dataReceived(const APIPackage& p) override {
        note("dataReceived(" + p.rule().value_or("") + ")");
    }
    void addText(const std::string& sender, const std::string& text, uint32_t rgb,
                 bool quiet) override {
        // A quiet red "hi" from Hero logs as "addText(Hero|hi|ff0000|quiet)"; without quiet the
        // last part is missing.
        note("addText(" + sender + "|" + text + "|" + hexColour(rgb) + (quiet ? "|quiet" : "") +
             ")");
        SimpleChat::addText(sender, text, rgb, quiet);
    }
    void setIsExpanded(bool expanded) override {
        SimpleChat::setIsExpanded(expanded);
        // Logs the value asked for, not the state the base ends in.
        note(std::string("setIsExpanded(") + (expanded ? "true" : "false") + ")");
    }
    void unLoad() override {
        note("unLoad");
        SimpleChat::unLoad();
    }

  private:
    void note(const std::string& what) { log_->push_back("VHSimpleChat." + what); }
    std::shared_ptr<CallLog> log_;
};

}  // namespace vh::test
