// Turns a rasterised interface picture into an uncompressed bitmap at build
// time, for the pictures that must be on screen before anything else: they
// are then read rather than decompressed.
//
//   vh_picture_bmp <in.png> <out.bmp>
//
// Straight alpha stays straight; the client premultiplies as it reads.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vh_picture_bmp <in.png> <out.bmp>\n");
        return 2;
    }
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "vh_picture_bmp: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int saved = SDL_SaveBMP(picture, argv[2]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "vh_picture_bmp: %s: %s\n", argv[2], SDL_GetError());
        return 1;
    }
    return 0;
}
