#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace bumpfall {

struct TextureDef {
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> pixels;  // RGBA8, rows from the top (v = 0), width * height * 4 bytes
    bool repeat = false;               // wrap (tiling patterns) instead of clamping to the edge
    bool mipmaps = true;               // smooth when drawn small; off for pixel-exact UI textures
};

// An RGBA image kept on the CPU and uploaded when first drawn, so headless runs can make textures too.
class Texture {
public:
    // Null when the size is not positive or the pixels do not match it.
    static std::shared_ptr<Texture> Create(TextureDef def);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return def.width; }
    int Height() const { return def.height; }
    const std::vector<std::uint8_t>& Pixels() const { return def.pixels; }
    // Replaces the image (same rules as Create); false and unchanged when the data does not fit.
    bool Update(int width, int height, std::vector<std::uint8_t> pixels);

    // Binds to the given texture unit, uploading first if needed; platform/render only.
    void Bind(int unit);

private:
    explicit Texture(TextureDef d) : def(std::move(d)) {}

    TextureDef def;
    unsigned handle = 0;
    unsigned uploadedContext = 0;
    bool dirty = true;
};

}  // namespace bumpfall
