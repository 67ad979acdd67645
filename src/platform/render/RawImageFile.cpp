/*
 * Loads a headerless RGBA8 file in one read after comparing its length with the caller's size; the
 * result stays empty until the whole read has succeeded.
 */
#include "platform/render/RawImageFile.h"

#include <fstream>

#include "platform/core/Log.h"

namespace bumpfall {

RgbaImage ReadRawRgba(const std::string& path, int width, int height) {
    RgbaImage image;
    if (width <= 0 || height <= 0) {
        Log::Error("render: no size given for " + path);
        return image;
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::Error("render: cannot read " + path);
        return image;
    }
    // Widened before multiplying so a large size cannot overflow int; a 4x2 image must be exactly
    // 32 bytes, which tellg reports because the file was opened at its end.
    const auto expected = static_cast<std::streamoff>(width) * height * 4;
    if (file.tellg() != expected) {
        Log::Error("render: " + path + " does not hold a " + std::to_string(width) + "x" +
                   std::to_string(height) + " RGBA image");
        return image;
    }
    std::vector<std::uint8_t> pixels(static_cast<size_t>(expected));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(pixels.data()), expected)) {
        Log::Error("render: cannot read " + path);
        return image;
    }
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

}  // namespace bumpfall
