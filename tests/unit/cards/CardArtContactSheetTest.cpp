// Every card face in its three forms, the card backs and the packaged
// stand-in faces, decoded as a client would and laid out on one contact
// sheet that the test saves for a person to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "cards/CardDefinition.h"

namespace vh {
namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Surface owns the picture and frees it with SDL_FreeSurface. A failed load gives an empty
// Surface, so callers check it before they read w or h.
Surface load(const fs::path& p) {
    return Surface(IMG_Load(p.string().c_str()), &SDL_FreeSurface);
}

// A missing file, or one shorter than three bytes, leaves zeros in magic and so counts as no JPEG.
bool isJpeg(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char magic[3] = {};
    in.read(reinterpret_cast<char*>(magic), 3);
    return magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
}

TEST(CardArt, EveryFaceInItsThreeFormsGoesOnTheContactSheet) {
    // IMG_Init returns the formats it could start, and the mask keeps only the JPEG bit, so this
    // line does not judge PNG support.
    ASSERT_EQ(IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG) & IMG_INIT_JPG, IMG_INIT_JPG);
    std::ifstream in(std::string(VH_CARD_CONFIG_DIR) + "/cards3.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const CardTable table = parseCardCatalogue(text.str());
    ASSERT_GT(table.size(), 1u);

    // The suffix that replaces ".jpg" in the card's IMGNAME, and the exact size in pixels that
    // form must have.
    struct Form {
        const char* suffix;
        int w, h;
    };
    const Form forms[] = {{".jpg", 712, 944}, {"_low.jpg", 222, 295}, {"_t.jpg", 133, 177}};
    // The 40 is a margin of 10 before the first form and 10 after each of the three, so a cell is
    // 1107 wide. The height is the tallest form, 944, with 5 above and 5 below.
    const int cellW = 712 + 222 + 133 + 40, cellH = 954, perRow = 4;
    // The table also holds the "default" card, which gets no cell.
    const int cards = static_cast<int>(table.size()) - 1;
    // Rounds up to full rows and adds one for the packaged faces and backs: 5 cards give (5 + 3) /
    // 4 + 1 = 3 rows.
    const int rows = (cards + perRow - 1) / perRow + 1;
    Surface sheet(
        SDL_CreateRGBSurfaceWithFormat(0, cellW * perRow, cellH * rows, 32, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    ASSERT_TRUE(sheet);
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 40, 44, 52, 255));

    auto place = [&](const Surface& s, int x, int y) {
        // The rectangle is a local variable because SDL_BlitSurface writes the clipped area back
        // into it.
        SDL_Rect at{x, y, s->w, s->h};
        SDL_BlitSurface(s.get(), nullptr, sheet.get(), &at);
    };
    int cell = 0;
    for (const auto& [code, card] : table) {
        if (code == "default") continue;
        const std::string name = card->value("IMGNAME");
        // "card-clp-a.jpg" gives "card-clp-a", and the second form is then "card-clp-a_low.jpg". A
        // name without ".jpg" is kept whole, since substr accepts npos as a length.
        const std::string stem = name.substr(0, name.find(".jpg"));
        int x = (cell % perRow) * cellW + 10;
        const int y = (cell / perRow) * cellH + 5;
        for (const Form& f : forms) {
            const fs::path p = fs::path(VH_CONTENT_DIR) / (stem + f.suffix);
            // SDL_image goes by content, so a PNG named .jpg would still load; the signature has
            // to be checked separately.
            EXPECT_TRUE(isJpeg(p)) << p;
            Surface s = load(p);
            ASSERT_TRUE(s) << p << ": " << IMG_GetError();
            EXPECT_EQ(s->w, f.w) << p;
            EXPECT_EQ(s->h, f.h) << p;
            place(s, x, y);
            // Moves on by the expected width, not the loaded one, so a picture of the wrong size
            // does not shift the columns.
            x += f.w + 10;
        }
        // Counts only cards that were drawn, so after the loop it gives the first free row: 5
        // cards round up to row 2, at y = 2 * 954 + 5 = 1913.
        ++cell;
    }
    // The packaged faces, then the backs, on the last rows.
    int x = 10, y = ((cell + perRow - 1) / perRow) * cellH + 5;
    for (const char* packaged : {"card-unknown.png", "card-none.png"}) {
        Surface s = load(fs::path(VH_ASSET_DIR) / packaged);
        ASSERT_TRUE(s) << packaged;
        EXPECT_EQ(s->w, 712);
        place(s, x, y);
        x += s->w + 10;
    }
    // The backs continue at the x where the packaged faces ended. The count makes an empty folder
    // fail, which the loop alone would pass.
    int backs = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VH_CONTENT_DIR) / "ext/cardbacks")) {
        EXPECT_TRUE(isJpeg(entry.path())) << entry.path();
        Surface s = load(entry.path());
        ASSERT_TRUE(s) << entry.path();
        place(s, x, y);
        x += s->w + 10;
        ++backs;
    }
    EXPECT_GT(backs, 0);

    fs::create_directories(VH_SHEET_DIR);
    const fs::path out = fs::path(VH_SHEET_DIR) / "card-contact-sheet.png";
    ASSERT_EQ(IMG_SavePNG(sheet.get(), out.string().c_str()), 0) << IMG_GetError();
    std::cout << "contact sheet: " << out.string() << "\n";
}

}  // namespace
}  // namespace vh
