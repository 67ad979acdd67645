#pragma once

#include <cstdint>
#include <functional>
#include <future>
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
    // A texture of the definition's size (its pixels ignored) whose pixels `make` produces on a worker
    // thread, started now; the texture waits for them when it is first drawn or read. Pixels that do
    // not fit the size leave it transparent. `make` must not touch game state.
    static std::shared_ptr<Texture> CreateInBackground(TextureDef def,
                                                       std::function<std::vector<std::uint8_t>()> make);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return def.width; }
    int Height() const { return def.height; }
    const std::vector<std::uint8_t>& Pixels() const;
    // Replaces the image (same rules as Create); false and unchanged when the data does not fit.
    bool Update(int width, int height, std::vector<std::uint8_t> pixels);

    // Binds to the given texture unit, uploading first if needed; platform/render only.
    void Bind(int unit);

private:
    explicit Texture(TextureDef d) : def(std::move(d)) {}
    // Takes the pixels from a worker once they are there (waiting for them).
    void Settle() const;

    mutable TextureDef def;
    mutable std::future<std::vector<std::uint8_t>> pending;
    unsigned handle = 0;
    unsigned uploadedContext = 0;
    bool dirty = true;
};

}  // namespace bumpfall
