#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh {

// Names that reach the loaders from the server (pictures, tracks, kingdom
// ids) become file names and addresses, so they are taken only as plain
// names: no folder steps, no absolute paths, nothing an address would read
// as a query, fragment or escape.
struct PictureNames {
    // A relative path of plain segments ("ext/boards/dark.png").
    static bool acceptsPicture(std::string_view name);
    // A card's catalogue picture: its first ".jpg" as "_low.jpg" when the
    // low size is asked; absent when the name is not a plain picture name.
    static std::optional<std::string> cardPicture(std::string name, bool low);
    // One plain segment ("battle1.mp3").
    static bool acceptsFileName(std::string_view name);
    // A kingdom id: anything but nothing or a folder step; encode it.
    static bool acceptsId(std::string_view id);
    // Every byte outside letters, digits, "-" and "_" as %XX.
    static std::string encodeForAddress(std::string_view text);
    // The content host's address of a file: base, name, "?", version.
    static std::string contentAddress(std::string_view base, std::string_view name,
                                      std::string_view version);
};

}  // namespace vh
