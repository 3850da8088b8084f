#pragma once

#include <functional>
#include <string>

#include "core/net/GameConnection.h"

namespace vh::test {

// The screen side as the connection tells it, replaced by whatever a test
// sets; an unset hook hears nothing and there is no listener.
struct ConnectionHooks : ConnectionListener {
    std::function<bool()> hasListener;
    std::function<void(const APIPackage&)> handlePackage;
    std::function<void()> notifyConnectionError;
    std::function<void(const std::string&)> showLoginAfterReset;

    bool hasReplyListener() override { return hasListener && hasListener(); }
    void packageArrived(const APIPackage& p) override {
        if (handlePackage) handlePackage(p);
    }
    void connectionFailed() override {
        if (notifyConnectionError) notifyConnectionError();
    }
    void sessionLost(const std::string& key) override {
        if (showLoginAfterReset) showLoginAfterReset(key);
    }
};

}  // namespace vh::test
