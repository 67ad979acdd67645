/*
 * Checks an RGBA8 buffer against its dimensions, wraps it in an SDL surface and saves it as PNG,
 * printing failures to stderr.
 */
#include "platform/render/PngWriter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

namespace bumpfall {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The sizes are multiplied as size_t, so large dimensions do not overflow int. A 2 by 3 image
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        std::fprintf(stderr, "[error] render: no image to write to %s\n", path.c_str());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        std::fprintf(stderr, "[error] render: %s\n", SDL_GetError());
        return false;
    }
    // The surface only borrows the buffer, so it is freed below on success and failure alike
    // without touching the caller's pixels.
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "[error] render: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace bumpfall
