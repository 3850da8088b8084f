#pragma once

#include <filesystem>
#include <string>

#include "platform/net/HeadlessHttpClient.h"

namespace vh::test {

// The build's content tree (<build>/content: the card catalogue, its
// version, the card pictures and ext/cardbacks/), as the content host
// serves it under the base address.
std::filesystem::path contentTreeDir();

// Puts every file of the content tree into the headless client's table
// under base + its relative path, each read when it is requested; returns
// how many.
int serveContentTree(HeadlessHttpClient& http, const std::string& base);

}  // namespace vh::test
