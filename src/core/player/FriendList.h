#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/player/ChangeSignal.h"

namespace vh {

// The player's friends as the server last listed them, nick to nick; none
// until the list arrived. The client's global replies replace it with each
// list; every replacement is heard through onChange.
class FriendList {
  public:
    using Nicks = std::map<std::string, std::string, std::less<>>;

    // Whether a list arrived since the client started.
    bool known() const { return nicks_.has_value(); }
    const std::optional<Nicks>& nicks() const { return nicks_; }
    // Exactly as the server wrote the nick: "Ana" is not "ana".
    bool contains(std::string_view nick) const { return nicks_ && nicks_->count(nick) > 0; }

    void replace(Nicks nicks) {
        nicks_ = std::move(nicks);
        changed_.notify();
    }
    // No list known, as a client starts.
    void forget() {
        nicks_.reset();
        changed_.notify();
    }

    Subscription onChange(std::function<void()> listener) {
        return changed_.subscribe(std::move(listener));
    }

  private:
    std::optional<Nicks> nicks_;
    ChangeSignal changed_;
};

}  // namespace vh
