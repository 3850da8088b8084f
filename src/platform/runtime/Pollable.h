#pragma once

namespace vh {

// A service that the frame loop polls once per frame (sockets, HTTP, file
// reads, the credential store). poll() must never block; what it delivers
// reaches its handlers from inside poll(), on the loop's one thread.
class Pollable {
  public:
    virtual ~Pollable() = default;
    virtual void poll() = 0;
};

}  // namespace vh
