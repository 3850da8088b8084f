#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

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

    // The last face found, so the next ask of it needs no lookup.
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
    std::optional<Lookup> last_;
    std::string firstFace_;
    std::map<std::string, Files> faces_;
    std::map<std::tuple<std::string, int>, std::unique_ptr<TTF_Font, Closer>> open_;
};

}  // namespace vh
