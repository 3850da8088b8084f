// Turns a rasterised interface picture into a pixel file at build time, for
// the pictures that must be on screen before anything else: the client then
// reads their premultiplied pixels straight into place instead of decoding.
//
//   vh_picture_pixels <in.png> <out.pixels>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "platform/classic/BitmapData.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vh_picture_pixels <in.png> <out.pixels>\n");
        return 2;
    }
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "vh_picture_pixels: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const vh::BitmapData pixels = vh::BitmapData::fromSurface(picture);
    SDL_FreeSurface(picture);
    if (!pixels.writePixelFile(argv[2])) {
        std::fprintf(stderr, "vh_picture_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
