#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bumpfall {

// An RGBA8 image, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Writes RGBA rows from the top as a PNG file; false (with a logged reason) when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
// Reads a PNG (or any image SDL_image knows) as RGBA; an empty image when it cannot.
RgbaImage ReadPng(const std::string& path);

}  // namespace bumpfall
