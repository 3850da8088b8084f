#pragma once

#include <string_view>
#include <vector>

namespace vh {

// One catalogue file as it was packaged: its file name and its whole text.
struct CatalogueFile {
    std::string_view name;
    std::string_view text;
};

// The catalogue files of assets/locale/, in file-name order, compiled in.
const std::vector<CatalogueFile>& embeddedCatalogue();

}  // namespace vh
