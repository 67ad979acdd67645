/*
 * Moves RGBA8 images between memory and disk through SDL surfaces. Writing wraps the caller's
 * bytes in a surface and saves it; reading loads a file, converts it to RGBA and copies it into
 * tightly packed rows. Failures are logged and reported by the return value.
 */
#include "platform/render/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace bumpfall {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("render: no image to write to " + path);
        return false;
    }
    // The surface borrows the caller's pixels instead of copying them, and saving only reads them,
    // hence the const_cast. The pitch of width * 4 means rows without padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error(std::string("render: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        Log::Error("render: cannot write " + path + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace bumpfall

namespace bumpfall {

RgbaImage ReadPng(const std::string& path) {
    RgbaImage image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        Log::Error("render: cannot read " + path + ": " + IMG_GetError());
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check, so the loaded surface is released whether or not the conversion
    // worked.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Error(std::string("render: ") + SDL_GetError());
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Copied row by row because a surface's pitch may exceed width * 4, while the image's rows
    // have no padding.
    for (int row = 0; row < rgba->h; ++row) {
        const auto* source =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch;
        std::copy_n(source, static_cast<size_t>(rgba->w) * 4,
                    &image.pixels[static_cast<size_t>(row * rgba->w) * 4]);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace bumpfall
