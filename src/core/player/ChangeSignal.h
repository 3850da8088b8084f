#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Subscription.h"

namespace vh {

// Tells its listeners that a model changed. A listener stays only as long
// as the Subscription it was given: a screen that holds one and goes is
// never called again, and a model that goes first leaves the Subscription
// harmless.
class ChangeSignal {
  public:
    Subscription subscribe(std::function<void()> listener) {
        auto entry = std::make_shared<std::function<void()>>(std::move(listener));
        listeners_->push_back(entry);
        std::weak_ptr<Listeners> list = listeners_;
        std::weak_ptr<std::function<void()>> weakEntry = entry;
        return Subscription(listeners_, [list, weakEntry] {
            auto all = list.lock();
            auto gone = weakEntry.lock();
            if (!all || !gone) return;
            std::erase(*all, gone);
        });
    }

    // Calls the listeners present now; one that unsubscribes another on the
    // way keeps that one from being called.
    void notify() const {
        const Listeners present = *listeners_;
        for (const auto& entry : present) {
            if (std::find(listeners_->begin(), listeners_->end(), entry) != listeners_->end()) {
                (*entry)();
            }
        }
    }

  private:
    using Listeners = std::vector<std::shared_ptr<std::function<void()>>>;
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace vh
