#pragma once

#include <sys/socket.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vh {

// Resolves a host name without blocking the frame loop. A numeric address is
// answered at once; a name is looked up on a short-lived thread that only
// fills its own Lookup, which the loop reads when done() says so. Nothing
// else is shared with that thread, and dropping the Lookup early is safe:
// the thread holds its own reference and just finishes.
class HostResolver {
  public:
    struct Address {
        sockaddr_storage storage{};
        socklen_t length = 0;
    };

    class Lookup {
      public:
        bool done() const;
        // Valid once done(): the addresses in the resolver's order, or empty
        // with error() naming why.
        std::vector<Address> addresses() const;
        std::string error() const;

      private:
        friend class HostResolver;
        void finish(std::vector<Address> addresses, std::string error);
        mutable std::mutex mutex_;
        bool done_ = false;
        std::vector<Address> addresses_;
        std::string error_;
    };

    static std::shared_ptr<Lookup> resolve(const std::string& host, int port);
};

}  // namespace vh
