#pragma once
// What an input of a screen target begins with: the kept client's scope,
// its world connection, the first byte that chooses the player's moves and
// the text the server's side is made of, fed to the connection in parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ClientLoop.h"

namespace vh::fuzz {

// A kept client on the platform every target shares.
struct PlainClient {
    ClientLoop run;
    SharedClient client{run, {}};
};

// One input, from its start to the end of its scope (which ends the client's
// run: what the target holds of the client must be made after it, so that
// it goes first).
class ScreenRun {
  public:
    // The first `choosing` bytes choose; the text is the rest.
    ScreenRun(SharedClient& client, const uint8_t* data, size_t size, size_t choosing = 1)
        : mode(size > 0 ? data[0] : 0),
          text(reinterpret_cast<const char*>(data) + std::min(choosing, size),
               size - std::min(choosing, size)),
          client_(client),
          scope_(client) {}

    // Opens the world connection the parts arrive on; false when none was
    // made.
    bool begin() {
        socket_ = client_.begin();
        return socket_ != nullptr;
    }

    // Part `i` of `n` of the text, the last taking what does not divide.
    std::string_view part(size_t i, size_t n) const {
        const size_t each = text.size() / n;
        return std::string_view(text).substr(i * each, i + 1 < n ? each : std::string_view::npos);
    }

    // Bytes as one frame of the connection, then `frames` of the client's.
    void feed(std::string_view bytes, int frames = 4) {
        socket_->pushData(std::string(bytes) + "@#@");
        for (int i = 0; i < frames; ++i) client_.frame();
    }

    // The bytes as they come or as the rows of the reply to `rule`.
    void feedAs(bool asRows, const char* rule, std::string_view bytes, int frames = 4) {
        if (!asRows) return feed(bytes, frames);
        feed(std::string("col,") + rule + ",0,0,0,0,1@@@" + std::string(bytes), frames);
    }

    // The bytes as the parameters of the server's answer to `rule`.
    void feedAnswer(std::string_view rule, std::string_view params, int frames = 4) {
        feed("rc," + std::string(rule) + ",0,0,\"" + std::string(params) + "\"", frames);
    }

    // The text cut where `mark` stands, into `most` pieces at most (the
    // last stops at the next mark, what follows it is left out): at least
    // one, empty for an empty text.
    std::vector<std::string_view> piecesAt(char mark, size_t most) const {
        std::vector<std::string_view> pieces;
        const std::string_view all(text);
        for (size_t start = 0; pieces.size() < most && start <= all.size();) {
            const size_t end = std::min(all.find(mark, start), all.size());
            pieces.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return pieces;
    }

    // The choosing byte, and the server's side.
    const uint8_t mode;
    const std::string text;

  private:
    SharedClient& client_;
    RunScope scope_;
    // Goes before the scope ends the run.
    std::shared_ptr<HeadlessTcpConnection> socket_;
};

}  // namespace vh::fuzz
