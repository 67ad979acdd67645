#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace bumpfall {

// An offscreen framebuffer with an RGBA8 colour and a depth buffer, for drawing pictures of
// objects (item icons) outside the window's frame. Internal to platform/render.
class RenderTarget {
public:
    // Null (and logged) when the current context cannot make it.
    static std::unique_ptr<RenderTarget> Create(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    // Draws into this target until Unbind().
    void Bind() const;
    // Back to the window's framebuffer.
    static void Unbind();

private:
    RenderTarget(int w, int h) : width(w), height(h) {}

    int width;
    int height;
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
    unsigned context = 0;
};

}  // namespace bumpfall
