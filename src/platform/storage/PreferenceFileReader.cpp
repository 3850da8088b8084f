#include "platform/storage/PreferenceFileReader.h"

#include <nlohmann/json.hpp>

namespace vh {
namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

void PreferenceFileReader::feed(std::string_view bytes) {
    for (char c : bytes) take(c);
}

void PreferenceFileReader::take(char c) {
    switch (state_) {
        case State::BeforeObject:
            if (bomBytesSeen_ < kByteOrderMark.size() && c == kByteOrderMark[bomBytesSeen_]) {
                ++bomBytesSeen_;
                return;
            }
            // Only the whole mark, and only at the very start.
            if (bomBytesSeen_ != 0 && bomBytesSeen_ != kByteOrderMark.size()) intact_ = false;
            bomBytesSeen_ = kByteOrderMark.size();
            if (isBlank(c)) return;
            if (c == '{') {
                state_ = State::BetweenMembers;
                return;
            }
            // Not an object: nothing in it is a setting.
            intact_ = false;
            state_ = State::AfterObject;
            return;
        case State::BetweenMembers:
            if (isBlank(c) || c == ',') return;
            if (c == '}') {
                state_ = State::AfterObject;
                return;
            }
            state_ = State::InMember;
            member_.clear();
            memberTooLarge_ = false;
            inText_ = escaped_ = false;
            depth_ = 0;
            break;
        case State::InMember:
            break;
        case State::AfterObject:
            if (!isBlank(c)) intact_ = false;
            return;
    }
    if (inText_) {
        if (escaped_) {
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (c == '"') {
            inText_ = false;
        }
    } else if (c == '"') {
        inText_ = true;
    } else if (c == '{' || c == '[') {
        ++depth_;
    } else if ((c == '}' || c == ']') && depth_ > 0) {
        --depth_;
    } else if (depth_ == 0 && (c == ',' || c == '}')) {
        endMember();
        state_ = c == '}' ? State::AfterObject : State::BetweenMembers;
        return;
    }
    if (memberTooLarge_) return;
    if (member_.size() >= maxMemberBytes_) {
        // Read on to its end, but not kept: no setting of ours is this large.
        memberTooLarge_ = true;
        member_.clear();
        member_.shrink_to_fit();
        return;
    }
    member_.push_back(c);
}

void PreferenceFileReader::endMember() {
    if (memberTooLarge_) {
        intact_ = false;
        return;
    }
    try {
        const auto parsed = nlohmann::json::parse("{" + member_ + "}", nullptr, false);
        if (!parsed.is_object() || parsed.size() != 1) {
            intact_ = false;
            return;
        }
        for (const auto& [property, value] : parsed.items()) {
            if (value.is_string()) {
                values_[property] = value.get<std::string>();
            } else if (value.is_number() || value.is_boolean()) {
                // Every preference is text; a number or switch written by
                // hand reads as its text.
                values_[property] = value.dump();
            }
        }
    } catch (...) {
        // Out of memory on this member: it goes, the others stay.
        intact_ = false;
    }
}

void PreferenceFileReader::finish() {
    if (state_ == State::InMember) {
        // Cut off before its comma: a text that came to its closing quote
        // came whole, but a number may be shorter than the one saved.
        while (!member_.empty() && isBlank(member_.back())) member_.pop_back();
        if (!inText_ && depth_ == 0 && !member_.empty() && member_.back() == '"') endMember();
    }
    if (state_ != State::AfterObject) intact_ = false;
    state_ = State::AfterObject;
    member_.clear();
}

}  // namespace vh
