#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace bumpfall {

// One rectangle of the 2D layer, in pixels from the top left of the drawable surface.
struct CanvasQuad {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    Color color{1, 1, 1, 1};               // multiplies the texture; alpha fades the whole quad
    float cornerRadius = 0;                // pixels; rounded corners cut with an antialiased edge
    float softness = 0;                    // pixels of blur on the edge (soft drop shadows)
    std::shared_ptr<Texture> texture;      // optional: white when absent
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture rectangle
    float rotation = 0;                    // radians, clockwise on screen about the centre
    float radialFill = 1;                  // share of a full turn drawn, as a pie from the top
    bool radialClockwise = true;
};

// The 2D layer drawn after the 3D scene: coloured or textured quads with rounded corners and alpha,
// in submission order, clipped by a scissor stack. Quads are batched until the texture or the clip
// changes. Filled each frame; the renderer draws and clears it.
class Canvas2D {
public:
    void Draw(const CanvasQuad& quad);
    // Clips later quads to the rectangle (intersected with the current clip) until PopScissor.
    void PushScissor(float x, float y, float width, float height);
    void PopScissor();

    struct Vertex {
        float position[2];
        float uv[2];
        std::uint8_t color[4];
        float shape[4];
        float corner[2];
    };
    struct Batch {
        Texture* texture = nullptr;
        int clip[4] = {0, 0, 0, 0};  // x, y, width, height in pixels from the top left
        bool clipped = false;
        int firstIndex = 0;
        int indexCount = 0;
    };
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<Batch>& Batches() const { return batches; }
    void Clear();

private:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    std::vector<std::shared_ptr<Texture>> frameTextures;  // kept alive until drawn
    std::vector<Batch> scissors;
};

}  // namespace bumpfall
