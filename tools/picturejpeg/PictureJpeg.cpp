// Writes a rasterised interface picture as JPEG, for the content pictures
// whose names say JPEG (the campaign's maps): picturejpeg IN.png OUT.jpg.
#include <SDL.h>
#include <SDL_image.h>

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vh_picture_jpeg IN.png OUT.jpg\n";
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::cerr << "cannot load " << argv[1] << ": " << IMG_GetError() << "\n";
        return 1;
    }
    // JPEG has no alpha: the pictures it carries are opaque drawings.
    SDL_Surface* rgb =
        SDL_CreateRGBSurfaceWithFormat(0, loaded->w, loaded->h, 24, SDL_PIXELFORMAT_RGB24);
    const bool ok = rgb && SDL_BlitSurface(loaded, nullptr, rgb, nullptr) == 0 &&
                    IMG_SaveJPG(rgb, argv[2], 88) == 0;
    if (!ok) std::cerr << "cannot write " << argv[2] << ": " << SDL_GetError() << "\n";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return ok ? 0 : 1;
}
