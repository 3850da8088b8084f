#pragma once

namespace vh {

// A screen that opens pop-ups over itself (the hub, the duel) and is told
// when one of them closes, so it restores itself and lifts its dimming.
class SubWindowHost {
  public:
    virtual ~SubWindowHost() = default;
    virtual void subWindowClosed() = 0;
};

// The hub as the mail reaches it when it closes: the mark of new mail is
// asked for again, the mail read or deleted meanwhile.
class MailHost {
  public:
    virtual ~MailHost() = default;
    virtual void fetchHasNewMessages() = 0;
};

// The hub as the own kingdom reaches it whenever the kingdom goes: the
// player's record is asked for again, the kingdom changed meanwhile.
class PlayerInfoHost {
  public:
    virtual ~PlayerInfoHost() = default;
    virtual void fetchPlayerInfo() = 0;
};

}  // namespace vh
