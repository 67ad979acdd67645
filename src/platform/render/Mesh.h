#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"

namespace bumpfall {

// One interleaved vertex as the GPU reads it. Positions in model units, colour in sRGB bytes.
struct Vertex {
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};
    float uv[2] = {0, 0};
    std::uint8_t color[4] = {255, 255, 255, 255};
};

// Triangle mesh kept on the CPU and uploaded to the GPU the first time it is drawn. Building and
// changing a mesh never touches GL, so headless runs can build the same content.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // A lighter stand-in drawn instead when the mesh covers fewer than lodPixels pixels of height.
    std::shared_ptr<Mesh> lod;
    float lodPixels = 0;

    // Call after editing vertices or indices: bounds are recomputed and the GPU copy is refreshed.
    void MarkChanged();
    // Flips triangles so that each one faces the way its vertex normals point.
    void OrientToNormals();
    // Adds another mesh's triangles placed by the matrix (normals follow its inverse transpose).
    void Append(const Mesh& other, const Matrix4x4& placement);
    void SetColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Bounding sphere in model space.
    const float* BoundsCenter() const { return boundsCenter; }
    float BoundsRadius() const { return boundsRadius; }

    // Binds the vertex array, uploading first if needed; platform/render only.
    void Bind();

private:
    void ReleaseGpu();

    float boundsCenter[3] = {0, 0, 0};
    float boundsRadius = 0;
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    unsigned uploadedContext = 0;
    bool dirty = true;
};

}  // namespace bumpfall
