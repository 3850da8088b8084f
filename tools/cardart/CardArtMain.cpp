// Draws every card picture of the packaged catalogue, the card backs and
// the two packaged stand-in faces: SVG from CardArt, rasterised by
// rsvg-convert, saved as JPEG (PNG for the packaged faces) in three sizes.
#include <SDL.h>
#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "tools/cardart/CardArt.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Picture names go onto a command line and into paths: only plain ones.
bool plainName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Size {
    const char* suffix;
    int scale10;  // tenths of a unit per pixel
    int quality;
};

// Full, light and thumbnail forms: 8, 2.5 and 1.5 pixels per card unit, so
// the full form stays sharp at the zoom's 2.2 times on a full-HD desktop stage.
const Size kSizes[] = {{".jpg", 80, 90}, {"_low.jpg", 25, 82}, {"_t.jpg", 15, 82}};

class Painter {
  public:
    Painter(std::string rsvg, fs::path work) : rsvg_(std::move(rsvg)), work_(std::move(work)) {}

    // Rasterises the SVG at that size and saves it as JPEG or PNG.
    bool paint(const std::string& svg, const std::string& stem, int w, int h, const fs::path& out,
               int quality) {
        const fs::path svgPath = work_ / (stem + ".svg");
        const fs::path pngPath = work_ / (stem + "-" + std::to_string(w) + ".png");
        std::ofstream(svgPath, std::ios::binary) << svg;
        if (!run({rsvg_, "-w", std::to_string(w), "-h", std::to_string(h), "-o", pngPath.string(),
                  svgPath.string()})) {
            std::cerr << "rsvg-convert failed on " << svgPath << "\n";
            return false;
        }
        fs::create_directories(out.parent_path());
        if (out.extension() == ".png") {
            fs::copy_file(pngPath, out, fs::copy_options::overwrite_existing);
            return true;
        }
        SDL_Surface* loaded = IMG_Load(pngPath.string().c_str());
        if (!loaded) {
            std::cerr << "cannot load " << pngPath << ": " << IMG_GetError() << "\n";
            return false;
        }
        // JPEG has no alpha: flatten onto black, as the card frame sits on it.
        SDL_Surface* rgb =
            SDL_CreateRGBSurfaceWithFormat(0, loaded->w, loaded->h, 24, SDL_PIXELFORMAT_RGB24);
        bool ok = rgb && SDL_BlitSurface(loaded, nullptr, rgb, nullptr) == 0 &&
                  IMG_SaveJPG(rgb, out.string().c_str(), quality) == 0;
        if (!ok) std::cerr << "cannot write " << out << ": " << SDL_GetError() << "\n";
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(loaded);
        return ok;
    }

  private:
    std::string rsvg_;
    fs::path work_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: vh_cardart <cards3.txt> <cardbacks.txt> <rsvg-convert> <content dir>"
                     " <packaged dir> <work dir>\n";
        return 2;
    }
    const fs::path content = argv[4], packaged = argv[5], work = argv[6];
    fs::create_directories(work);
    fs::create_directories(content);
    Painter painter(argv[3], work);
    bool ok = true;

    const vh::CardTable table = vh::parseCardCatalogue(readAll(argv[1]));
    for (const auto& [code, card] : table) {
        if (code == "default") continue;
        const std::string name = card->value("IMGNAME");
        const auto dot = name.find(".jpg");
        if (!plainName(name) || dot == std::string::npos ||
            name.find("card-clp-") == std::string::npos) {
            std::cerr << code << ": picture name '" << name << "' is not a plain card-clp-*.jpg\n";
            ok = false;
            continue;
        }
        const std::string svg = vh::CardArt::face(*card);
        const std::string stem = name.substr(0, dot);
        for (const auto& size : kSizes) {
            const int w = vh::CardArt::kWidth * size.scale10 / 10;
            const int h = vh::CardArt::kHeight * size.scale10 / 10;
            ok = painter.paint(svg, stem, w, h, content / (stem + size.suffix), size.quality) && ok;
        }
    }

    std::istringstream backs(readAll(argv[2]));
    for (std::string line; std::getline(backs, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string code;
        double hue = -1;
        // A failed read of the hue stores 0, a real hue: mark it unset again.
        if (!(words >> code >> hue)) hue = -1;
        if (!plainName(code)) {
            std::cerr << "card back code '" << code << "' is not a plain name\n";
            ok = false;
            continue;
        }
        ok = painter.paint(vh::CardArt::back(code, hue), "back-" + code,
                           vh::CardArt::kBackWidth * 5, vh::CardArt::kBackHeight * 5,
                           content / "ext" / "cardbacks" / (code + ".jpg"), 88) &&
             ok;
    }

    const int w = vh::CardArt::kWidth * 8, h = vh::CardArt::kHeight * 8;
    ok = painter.paint(vh::CardArt::unknownFace(), "card-unknown", w, h,
                       packaged / "card-unknown.png", 0) &&
         ok;
    ok = painter.paint(vh::CardArt::noneFace(), "card-none", w, h, packaged / "card-none.png", 0) &&
         ok;
    return ok ? 0 : 1;
}
