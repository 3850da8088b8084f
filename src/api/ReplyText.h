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
    explicit ReplyText(std::string text)
        : buffer_(std::make_shared<const std::string>(std::move(text))), view_(*buffer_) {}
    // The `length` characters at `offset` of a shared buffer.
    ReplyText(std::shared_ptr<const std::string> buffer, size_t offset, size_t length)
        : buffer_(std::move(buffer)), view_(std::string_view(*buffer_).substr(offset, length)) {}

    std::string_view view() const { return view_; }
    const std::shared_ptr<const std::string>& buffer() const { return buffer_; }

  private:
    std::shared_ptr<const std::string> buffer_;
    std::string_view view_;
};

}  // namespace vh
