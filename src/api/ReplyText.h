#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vh {

// One message of received text that shares the buffer it was cut from, so
// handing it on, or building a package from it, copies nothing. The buffer
// never changes once shared and lives as long as any message or package
// that reads it.
class ReplyText {
  public:
    ReplyText() = default;
    // Takes the whole text as the message.
    explicit ReplyText(std::string text) {
        auto kept = std::make_shared<const std::string>(std::move(text));
        view_ = *kept;
        owner_ = std::move(kept);
    }
    // Text inside a buffer that `owner` keeps alive; whoever holds the
    // buffer never writes those bytes again.
    ReplyText(std::shared_ptr<const void> owner, std::string_view text)
        : owner_(std::move(owner)), view_(text) {}

    std::string_view view() const { return view_; }
    // Whether both were cut from one buffer.
    bool sharesBufferWith(const ReplyText& other) const {
        return !owner_.owner_before(other.owner_) && !other.owner_.owner_before(owner_);
    }

  private:
    std::shared_ptr<const void> owner_;
    std::string_view view_;
};

}  // namespace vh
