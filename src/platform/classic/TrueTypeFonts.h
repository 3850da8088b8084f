#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace vh {

struct TrueTypeLibrary;

// The TrueType faces of the classic layer's text, by face name, opened
// through SDL_ttf at the pixel sizes asked for and kept open. A face without
// a bold or italic file is emboldened or slanted by the renderer; a name that
// was never registered falls back to the first face registered.
class TrueTypeFonts {
  public:
    struct Files {
        std::string regular, bold, italic, boldItalic;
    };

    TrueTypeFonts();
    ~TrueTypeFonts();
    TrueTypeFonts(const TrueTypeFonts&) = delete;
    TrueTypeFonts& operator=(const TrueTypeFonts&) = delete;

    void registerFace(const std::string& name, Files files);

    // A font at a pixel size (clamped to 1..512) with the style set for this
    // use, or null when no file of the face could be opened.
    TTF_Font* font(std::string_view face, int pixelSize, bool bold, bool italic, bool underline);

    // The width in pixels of a text in a font this set gave out, or nothing
    // when the library cannot measure it. Short texts are remembered: a field
    // lays its whole text out again on every edit, and shaping the same words
    // again was most of that work.
    std::optional<int> widthOf(TTF_Font* font, std::string_view text);

    // The faces this machine ships for the classic layer's text, found in a
    // folder ("text-regular.ttf" and its bold and italic forms).
    static Files filesIn(const std::string& folder);

  private:
    struct Closer {
        void operator()(TTF_Font* f) const;
    };
    // Sets the style only when it changes: setting it reads the face's
    // metrics again each time.
    static TTF_Font* styled(const TrueTypeLibrary& ttf, TTF_Font* font, int synthetic,
                            bool underline);

    // A face found at a size and style, so that asking for it again needs
    // no lookup by name: the labels of a screen alternate between a few
    // formats, and each lookup made texts of the name and the file's path.
    struct Lookup {
        std::string face;
        int pixelSize = 0;
        bool bold = false;
        bool italic = false;
        TTF_Font* font = nullptr;  // owned by open_, which never lets go of it
        int synthetic = 0;
    };

    // The library is started by the first font asked for, so a set that
    // never shows text never loads it.
    bool started_ = false;
    const TrueTypeLibrary* ttf_ = nullptr;

    // A remembered width. Texts are kept inside the entry, so remembering
    // allocates nothing once the table is made.
    static constexpr size_t kWidthSlots = 4096;
    static constexpr size_t kMaxRememberedBytes = 47;
    struct Width {
        const TTF_Font* font = nullptr;
        int style = 0;
        int width = 0;
        uint8_t length = 0;
        char text[kMaxRememberedBytes];
    };

    std::vector<Lookup> found_;
    std::string firstFace_;
    std::map<std::string, Files> faces_;
    using Bytes = std::vector<unsigned char>;
    // A font at one size and the file it reads its glyphs from, which it
    // keeps (declared first, so it outlives the font).
    struct Open {
        std::shared_ptr<const Bytes> file;
        std::unique_ptr<TTF_Font, Closer> font;
    };
    // The whole file in memory: read from disk, the library seeks and reads
    // the file again for every glyph it loads.
    std::shared_ptr<const Bytes> fileBytes(const std::string& path);

    // Each file read once for all the sizes open from it.
    std::map<std::string, std::weak_ptr<const Bytes>> files_;
    std::map<std::tuple<std::string, int>, Open> open_;
    std::vector<Width> widths_;  // made on the first measure
};

}  // namespace vh
