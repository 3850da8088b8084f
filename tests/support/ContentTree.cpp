#include "support/ContentTree.h"

#include <fstream>
#include <sstream>

namespace vh::test {

std::filesystem::path contentTreeDir() {
    return VH_TEST_CONTENT_DIR;
}

int serveContentTree(HeadlessHttpClient& http, const std::string& base) {
    int served = 0;
    const auto root = contentTreeDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        http.setBody(base + entry.path().lexically_relative(root).generic_string(), bytes.str());
        ++served;
    }
    return served;
}

}  // namespace vh::test
