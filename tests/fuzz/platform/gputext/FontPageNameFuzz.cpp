// Whatever atlas names a font description gives, a name that is followed
// stays a plain file beside the description.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/gputext/BitmapFontLoader.h"
#include "platform/text/BitmapFont.h"

namespace {

void checkName(std::string_view name) {
    if (!vh::isPlainPageName(name)) return;
    const std::filesystem::path folder("/fonts");
    const auto joined = (folder / std::string(name)).lexically_normal();
    if (joined.parent_path() != folder || joined.filename() != std::filesystem::path(name))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkName(text);
    if (auto font = vh::parseBitmapFont(text))
        for (const auto& page : font->pages) checkName(page);
    return 0;
}
