#include "support/ContentTree.h"

namespace vh::test {

std::filesystem::path contentTreeDir() {
    return VH_TEST_CONTENT_DIR;
}

int serveContentTree(HeadlessHttpClient& http, const std::string& base) {
    int served = 0;
    const auto root = contentTreeDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Read on request, as a host would: the rig's process then holds
        // only what the client fetched, not the whole tree.
        http.setFile(base + entry.path().lexically_relative(root).generic_string(),
                     entry.path().string());
        ++served;
    }
    return served;
}

}  // namespace vh::test
