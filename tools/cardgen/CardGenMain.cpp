// Writes cards3.txt and cards_version3.txt from the card source, or fails
// the build naming every line it refuses.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/cardgen/CardSource.h"

// Exit codes tell the cases apart: 2 for a wrong argument count, 1 for an unreadable source or
// refused lines, 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vh_cardgen <cards source> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    const auto result = vh::CardSource::compile(source.str(), vh::CardSource::packagedTexts());
    for (const auto& p : result.problems)
        std::cerr << argv[1] << ":" << p.line << ": " << p.message << "\n";
    // Every problem is printed before this exit, and nothing has been written yet, so files from
    // an earlier run stay as they were.
    if (!result.problems.empty()) return 1;
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    // Binary mode keeps line ends as they are, so the bytes match those the version was hashed
    // from.
    std::ofstream(out / "cards3.txt", std::ios::binary) << result.catalogue;
    std::ofstream(out / "cards_version3.txt", std::ios::binary) << result.version;
    return 0;
}
