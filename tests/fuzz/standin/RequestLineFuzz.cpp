// Any line a client sends is read as a request or refused, and a request is
// answered from kept accounts without a crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "standin/Accounts.h"
#include "standin/StandinServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    auto request = vh::standin::StandinServer::parseRequestLine(line);
    if (!request) return 0;
    if (request->line != line) std::abort();
    const auto params = vh::standin::paramsOf(request->params);
    for (const auto& [key, value] : params)
        if (key.find('&') != std::string::npos) std::abort();
    vh::standin::Accounts accounts({});
    (void)accounts.answer(request->rule, request->params);
    // A second request on the same accounts sees what the first one left.
    (void)accounts.answer(request->rule, request->params);
    return 0;
}
