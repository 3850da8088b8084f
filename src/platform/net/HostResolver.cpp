/*
 * Turns a host and port into socket addresses, handing back a Lookup that the caller polls with
 * done(). Bad input and numeric addresses are finished before resolve() returns; other names go to
 * a detached thread that runs the same getaddrinfo helper. Lookup's mutex guards the flag and the
 * results, which both threads touch.
 */
#include "platform/net/HostResolver.h"

#include <netdb.h>

#include <cstring>
#include <thread>
#include <utility>

namespace vh {
namespace {

// Runs getaddrinfo with the given flags; the result list is copied out so no
// libc structure outlives the call.
int lookUp(const std::string& host, int port, int flags, std::vector<HostResolver::Address>& out,
           std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The service is passed as digits, so AI_NUMERICSERV keeps libc from searching service names
    // for it.
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        error = gai_strerror(rc);
        return rc;
    }
    for (addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
        HostResolver::Address address;
        std::memcpy(&address.storage, ai->ai_addr, ai->ai_addrlen);
        address.length = static_cast<socklen_t>(ai->ai_addrlen);
        out.push_back(address);
    }
    freeaddrinfo(list);
    // Success with nothing copied still has to leave a reason for the empty list.
    if (out.empty()) error = "no address for host";
    return 0;
}

}  // namespace

bool HostResolver::Lookup::done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

std::vector<HostResolver::Address> HostResolver::Lookup::addresses() const {
    std::lock_guard lock(mutex_);
    return addresses_;
}

std::string HostResolver::Lookup::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void HostResolver::Lookup::finish(std::vector<Address> addresses, std::string error) {
    std::lock_guard lock(mutex_);
    addresses_ = std::move(addresses);
    error_ = std::move(error);
    // The flag changes under the same lock as the results, so a reader that saw done() return true
    // finds both complete.
    done_ = true;
}

std::shared_ptr<HostResolver::Lookup> HostResolver::resolve(const std::string& host, int port) {
    auto lookup = std::make_shared<Lookup>();
    if (host.empty() || port <= 0 || port > 65535) {
        lookup->finish({}, "invalid host or port");
        return lookup;
    }
    // A numeric address needs no name service, so it is answered here.
    std::vector<Address> addresses;
    std::string error;
    // AI_NUMERICHOST makes a name such as "localhost" fail here without a query; the thread below
    // then starts with a fresh error text.
    if (lookUp(host, port, AI_NUMERICHOST, addresses, error) == 0) {
        lookup->finish(std::move(addresses), std::move(error));
        return lookup;
    }
    try {
        std::thread([lookup, host, port] {
            std::vector<Address> found;
            std::string why;
            lookUp(host, port, 0, found, why);
            lookup->finish(std::move(found), std::move(why));
        }).detach();
    } catch (const std::exception&) {
        // Thread creation can throw; finishing here keeps a poller from waiting for a result that
        // nobody would deliver.
        lookup->finish({}, "could not start the name lookup");
    }
    return lookup;
}

}  // namespace vh
