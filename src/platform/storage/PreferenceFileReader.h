#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace vh {

// Reads a preference file (one JSON object of texts) piece by piece and keeps
// every setting it can: a member cut off by the end of the file, one larger
// than the reader takes, or one that is no valid JSON (a stray byte of
// invalid UTF-8, say) is dropped alone, and the members around it are kept.
// A member's value that is a number or a switch reads as its text; null,
// objects and arrays are not settings and are skipped.
class PreferenceFileReader {
  public:
    explicit PreferenceFileReader(size_t maxMemberBytes) : maxMemberBytes_(maxMemberBytes) {}

    void feed(std::string_view bytes);
    // The end of the file: a member still open was cut off.
    void finish();

    const std::map<std::string, std::string>& values() const { return values_; }
    // Whether the file was one well-formed object with nothing dropped.
    bool intact() const { return intact_; }

  private:
    enum class State { BeforeObject, BetweenMembers, InMember, AfterObject };
    void take(char c);
    void endMember();

    size_t maxMemberBytes_;
    State state_ = State::BeforeObject;
    // The member read so far, from its first byte to the comma or brace
    // that ends it; emptied once it grew past maxMemberBytes_.
    std::string member_;
    bool memberTooLarge_ = false;
    // Where the member stands, so a comma or brace inside a text or a
    // nested value does not end it.
    bool inText_ = false;
    bool escaped_ = false;
    size_t depth_ = 0;
    // A UTF-8 byte order mark may stand before the object.
    size_t bomBytesSeen_ = 0;
    std::map<std::string, std::string> values_;
    bool intact_ = true;
};

}  // namespace vh
