#pragma once

#include <string>
#include <string_view>

namespace vh {

// Turns a stream of bytes that arrive in arbitrary pieces into valid UTF-8
// text. A letter whose bytes are split between two pieces comes out whole
// once its last byte has arrived; a byte sequence that can never be valid
// UTF-8 becomes U+FFFD (one per maximal invalid subpart), so the output is
// the same however the stream was cut.
class Utf8StreamDecoder {
  public:
    // Appends the text decoded from held-back bytes and `bytes` to `out`;
    // the bytes of an unfinished letter at the end are held back.
    void decode(std::string_view bytes, std::string& out);
    // The same, also telling where in `out` the first `watched` byte this
    // call wrote may stand: it wrote none before the offset returned, and
    // none at all when that is npos. It is found in the same reading of the
    // bytes, so a caller looking for a rare byte need not read them again.
    size_t decode(std::string_view bytes, std::string& out, char watched);
    // How far bytes are whole, valid text as they stand (ASCII and whole
    // letters; it stops at any other byte and at a letter cut by the end),
    // with lower bounds of where the first `watched` byte and the first zero
    // byte may stand in that run (npos: none there). Told in one reading, so
    // text received in place need not be copied to be checked.
    struct WholeText {
        size_t length;
        size_t watchedFrom;
        size_t zeroFrom;
    };
    static WholeText wholeText(std::string_view bytes, char watched);
    // Bytes of an unfinished letter waiting for the next piece (at most 3).
    size_t heldBack() const { return held_.size(); }
    std::string_view held() const { return held_; }
    void reset() { held_.clear(); }

  private:
    // Completes the held-back letter from the front of `bytes`, writing it
    // (or U+FFFD when it cannot be completed); returns the bytes it took.
    size_t finishHeld(std::string_view bytes, std::string& out);
    // Both forms of decode; the plain one compares no byte it need not.
    template <bool kWatch>
    size_t decodeWatching(std::string_view bytes, std::string& out, char watched);

    std::string held_;
};

}  // namespace vh
