/*
 * Turns rectangles into one shared vertex and index list for the 2D layer, split into batches that
 * each have one texture and one clip. Draw takes the top of the scissor stack, extends the last
 * batch or opens a new one, then appends either a plain quad or a pie-shaped fan. A clip therefore
 * has to be pushed before the quads it affects. Clear empties all lists together, because batches
 * refer to ranges of the indices and to textures kept alive beside them.
 */
#include "platform/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

namespace bumpfall {
namespace {

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

void Canvas2D::Draw(const CanvasQuad& quad) {
    if (quad.width <= 0 || quad.height <= 0 || quad.color.a <= 0) {
        return;
    }
    Batch current;
    current.texture = quad.texture.get();
    if (!scissors.empty()) {
        const Batch& clip = scissors.back();
        current.clipped = true;
        std::copy(std::begin(clip.clip), std::end(clip.clip), std::begin(current.clip));
    }
    // Only the last batch is compared, which keeps the submission order: textures A, B, A make
    // three batches.
    bool sameBatch =
        !batches.empty() && batches.back().texture == current.texture &&
        batches.back().clipped == current.clipped &&
        std::equal(std::begin(current.clip), std::end(current.clip), std::begin(batches.back().clip));
    if (!sameBatch) {
        current.firstIndex = static_cast<int>(indices.size());
        batches.push_back(current);
        // The batch holds a bare pointer; this reference also stops its address from being reused
        // by another texture before Clear.
        if (quad.texture) {
            frameTextures.push_back(quad.texture);
        }
    }
    // Soft edges reach past the rectangle, so the quad grows by the softness.
    float grow = quad.softness * 0.5f + 1;
    float halfW = quad.width * 0.5f;
    float halfH = quad.height * 0.5f;
    float radius = std::min({quad.cornerRadius, halfW, halfH});
    const float cosR = std::cos(quad.rotation);
    const float sinR = std::sin(quad.rotation);
    // A vertex at (lx, ly) from the centre, in the rectangle's own (unrotated) space.
    auto vertex = [&](float lx, float ly) {
        Vertex v{};
        v.position[0] = quad.x + halfW + lx * cosR - ly * sinR;
        v.position[1] = quad.y + halfH + lx * sinR + ly * cosR;
        // Runs past 0..1 in the grown border, so the texture rectangle still ends on the true
        // edges: at width 100, lx = -51 gives -0.01.
        float tu = (lx / halfW) * 0.5f + 0.5f;
        float tv = (ly / halfH) * 0.5f + 0.5f;
        v.uv[0] = quad.u0 + (quad.u1 - quad.u0) * tu;
        v.uv[1] = quad.v0 + (quad.v1 - quad.v0) * tv;
        v.color[0] = ToByte(quad.color.r);
        v.color[1] = ToByte(quad.color.g);
        v.color[2] = ToByte(quad.color.b);
        v.color[3] = ToByte(quad.color.a);
        v.shape[0] = lx;
        v.shape[1] = ly;
        v.shape[2] = halfW;
        v.shape[3] = halfH;
        v.corner[0] = radius;
        v.corner[1] = quad.softness;
        vertices.push_back(v);
    };
    auto base = static_cast<std::uint32_t>(vertices.size());
    const float extentX = halfW + grow;
    const float extentY = halfH + grow;
    const float fill = std::clamp(quad.radialFill, 0.0f, 1.0f);
    if (fill >= 1) {
        for (int corner = 0; corner < 4; ++corner) {
            float sx = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
            float sy = corner >= 2 ? 1.0f : -1.0f;
            vertex(sx * extentX, sy * extentY);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        batches.back().indexCount += 6;
        return;
    }
    if (fill <= 0) {
        return;
    }
    // A pie from the top, turning clockwise on screen: a fan from the centre through the rectangle's edge at
    // the start, at every corner passed and at the end, so each fan triangle has its outer side on one edge.
    constexpr float kTurn = 6.28318530718f;
    const float sweep = fill * kTurn;
    const float sign = quad.radialClockwise ? 1.0f : -1.0f;
    auto edgePoint = [&](float angle) {
        const float dx = std::sin(angle) * sign;
        const float dy = -std::cos(angle);
        // Scales the direction until it meets the nearer side of the grown rectangle; 1e30 rules
        // out a side the ray runs parallel to.
        const float t = std::min(std::abs(dx) > 1e-6f ? extentX / std::abs(dx) : 1e30f,
                                 std::abs(dy) > 1e-6f ? extentY / std::abs(dy) : 1e30f);
        vertex(dx * t, dy * t);
    };
    vertex(0, 0);
    edgePoint(0);
    const float cornerAngle = std::atan2(extentX, extentY);  // from the top to the upper corner
    const float corners[4] = {cornerAngle, kTurn / 2 - cornerAngle, kTurn / 2 + cornerAngle,
                              kTurn - cornerAngle};
    // Counts points on the rim, without the centre. For a square at fill 0.5 the sweep is pi, the
    // corners at pi/4 and 3pi/4 are passed, and 4 points make 3 triangles, 9 indices.
    int points = 1;
    for (float c : corners) {
        if (c < sweep) {
            edgePoint(c);
            ++points;
        }
    }
    edgePoint(sweep);
    ++points;
    for (int i = 1; i < points; ++i) {
        indices.insert(indices.end(), {base, base + static_cast<std::uint32_t>(i),
                                       base + static_cast<std::uint32_t>(i) + 1});
    }
    batches.back().indexCount += 3 * (points - 1);
}

void Canvas2D::PushScissor(float x, float y, float width, float height) {
    Batch clip;
    clip.clipped = true;
    // Rounds outwards so partly covered pixels stay inside: x 10.4 with width 5.2 becomes 10 to
    // 16.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    int x1 = static_cast<int>(std::ceil(x + width));
    int y1 = static_cast<int>(std::ceil(y + height));
    // The top entry is already cut by those below it, so intersecting with it alone is enough.
    if (!scissors.empty()) {
        const int* outer = scissors.back().clip;
        x0 = std::max(x0, outer[0]);
        y0 = std::max(y0, outer[1]);
        x1 = std::min(x1, outer[0] + outer[2]);
        y1 = std::min(y1, outer[1] + outer[3]);
    }
    clip.clip[0] = x0;
    clip.clip[1] = y0;
    // A clip wholly outside the outer one ends with size 0 instead of a negative size.
    clip.clip[2] = std::max(x1 - x0, 0);
    clip.clip[3] = std::max(y1 - y0, 0);
    scissors.push_back(clip);
}

void Canvas2D::PopScissor() {
    if (!scissors.empty()) {
        scissors.pop_back();
    }
}

// Also drops clips left on the stack, so a missing PopScissor cannot carry over into the next
// frame.
void Canvas2D::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    frameTextures.clear();
    scissors.clear();
}

}  // namespace bumpfall
