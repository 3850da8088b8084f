#pragma once

#include <memory>

#include "core/NeighbourOpeners.h"
#include "core/VHScreen.h"

namespace vh {

// What the chat panel asks of the balloon: its looks, only while the
// screen that opened it wants to be told (`notifies`).
class ChatBalloonLooks {
  public:
    virtual ~ChatBalloonLooks() = default;
    virtual bool notifies() const = 0;
    virtual void setModePendingMsgs() = 0;
    virtual void setModePendingDuels() = 0;
    virtual void unsetModePendingMsgs() = 0;
};

// The chat balloon at the top right of the hub, the bracket and the
// conquest map: a tap opens the chat panel. On the bracket, which asks for
// it, it tells of lines and challenges waiting in the panel.
class VHChatBallon : public VHScreen, public ChatBalloon, public ChatBalloonLooks {
  public:
    using VHScreen::VHScreen;

    void startAnim() override;
    void unLoad() override;
    void setNotifyMsgs(bool notify) override { notifyMsgs = notify; }

    bool notifies() const override { return notifyMsgs; }
    void setModePendingMsgs() override;
    void setModePendingDuels() override;
    void unsetModePendingMsgs() override;

    std::shared_ptr<DisplayObject> btnChat;
    bool notifyMsgs = false;
    bool isInPendingMsgsMode = false;
    bool isInPendingDuelsMode = false;

  private:
    void placeButton(const char* up, const char* down);
};

}  // namespace vh
