/*
 * Sends trace lines to one process-wide sink, or to stderr when none is set and the build traces
 * by default.
 */
#include "platform/runtime/DebugLog.h"

#include <cstdio>
#include <string>

namespace vh::debuglog {

namespace {

std::function<void(std::string_view)>& sink() {
    // Built on first use, so a trace made during static initialization finds a constructed
    // function.
    static std::function<void(std::string_view)> s;
    return s;
}

}  // namespace

bool tracesByDefault() {
#ifdef VH_DEBUG_LOG
    return true;
#else
    return false;
#endif
}

void write(std::string_view text) noexcept {
    try {
        if (auto& s = sink()) {
            s(text);
        } else if (tracesByDefault()) {
            // A string_view need not end in a null byte, so its length bounds the print.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        }
    } catch (...) {
        // Tracing must never become a failure of its own.
    }
}

void setSink(std::function<void(std::string_view)> s) {
    sink() = std::move(s);
}

void swallowed(const Place& where, std::string_view what) noexcept {
    // Skips building the line when nothing would receive it.
    if (!sink() && !tracesByDefault()) return;
    try {
        std::string line = "swallowed: ";
        line.append(what).append(" (in ").append(where.function ? where.function : "?");
        line.append(", ").append(where.file ? where.file : "?").append(":");
        line.append(std::to_string(where.line));
        line.append(")");
        write(line);
    } catch (...) {
    }
}

}  // namespace vh::debuglog
