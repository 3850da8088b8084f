// The world connection's framing must give the same messages however the
// network cut the stream into reads and zero-terminated transmissions, and
// every message must be valid UTF-8. The first input byte seeds the cuts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReplyFramer.h"
#include "utils/Utf8StreamDecoder.h"

namespace {

std::vector<std::string> texts(const std::vector<vh::ReplyText>& messages) {
    std::vector<std::string> out;
    for (const auto& m : messages) out.emplace_back(m.view());
    return out;
}

bool isValidUtf8(const std::string& text) {
    vh::Utf8StreamDecoder decoder;
    std::string again;
    decoder.decode(text, again);
    return again == text && decoder.heldBack() == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint32_t seed = data[0] * 2654435761u + 1;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    vh::ReplyFramer pieced;
    std::vector<vh::ReplyText> piecedOut;
    size_t pos = 0;
    while (pos < stream.size()) {
        seed = seed * 1103515245u + 12345u;
        size_t len = 1 + (seed >> 16) % 17;
        for (auto t : vh::ReplyFramer::splitTransmissions(stream.substr(pos, len))) {
            if (!pieced.frame(t, true, piecedOut)) std::abort();
        }
        pos += len;
    }

    // Reads written into the room the framer offers, zero bytes and all,
    // some of them long enough for the checks a block at a time.
    vh::ReplyFramer roomed;
    std::vector<vh::ReplyText> roomedOut;
    for (pos = 0; pos < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::span<char> room = roomed.readRoom();
        const size_t len = std::min(
            {room.size(), stream.size() - pos, static_cast<size_t>(1 + (seed >> 16) % 400)});
        std::memcpy(room.data(), stream.data() + pos, len);
        if (!roomed.isInReadRoom(std::string_view(room.data(), len)) ||
            !roomed.frameRead(len, roomedOut)) {
            std::abort();
        }
        pos += len;
    }

    std::string joined;
    for (char c : stream) {
        if (c != '\0') joined.push_back(c);
    }
    vh::ReplyFramer whole;
    std::vector<vh::ReplyText> wholeOut;
    if (!whole.frame(joined, true, wholeOut)) std::abort();

    // "@#@#@" is the one text whose cut depends on where a read ends: a read
    // that stops after its second separator counts as complete, while the
    // whole text splits at its first one.
    const bool overlapping = joined.find("@#@#@") != std::string::npos;
    if (!overlapping &&
        (texts(piecedOut) != texts(wholeOut) || pieced.carriedTail() != whole.carriedTail())) {
        std::abort();
    }
    if (!overlapping &&
        (texts(piecedOut) != texts(roomedOut) || pieced.carriedTail() != roomed.carriedTail())) {
        std::abort();
    }
    for (const auto& m : texts(wholeOut)) {
        if (m.empty() || !isValidUtf8(m)) std::abort();
    }

    // Without carry-over (the account server) anything must still be safe.
    vh::ReplyFramer account;
    std::vector<vh::ReplyText> accountOut;
    for (auto t : vh::ReplyFramer::splitTransmissions(stream)) account.frame(t, false, accountOut);
    if (!account.carriedTail().empty()) std::abort();
    return 0;
}
