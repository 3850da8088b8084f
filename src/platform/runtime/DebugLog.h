#pragma once

#include <functional>
#include <string_view>

namespace vh::debuglog {

// The one place the client traces to. A build configured with VH_DEBUG_LOG
// writes to stderr; any other build stays quiet unless a sink is installed
// (a test that wants to see what was traced). Never give it a secret.
void write(std::string_view text) noexcept;

// Replaces where the traces go; an empty sink restores the default.
void setSink(std::function<void(std::string_view)> sink);

// Whether this build traces to stderr by default.
bool tracesByDefault();

// Where in the code something happened.
struct Place {
    const char* file;
    int line;
    const char* function;
};

// A failure a guarded callback swallowed: where it ran and what it said.
void swallowed(const Place& where, std::string_view what) noexcept;

}  // namespace vh::debuglog
