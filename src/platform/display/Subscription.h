#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace vh {

// Holds one listener registration and removes it when destroyed. It refers to
// its source weakly, so it may safely outlive the source.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> source, std::function<void()> remove)
        : source_(std::move(source)), remove_(std::move(remove)) {}
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            source_ = std::move(o.source_);
            remove_ = std::move(o.remove_);
            o.remove_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Removes the listener now (if its source still exists).
    void reset() {
        if (remove_ && !source_.expired()) remove_();
        remove_ = nullptr;
        source_.reset();
    }
    bool active() const { return remove_ && !source_.expired(); }

  private:
    std::weak_ptr<void> source_;
    std::function<void()> remove_;
};

}  // namespace vh
