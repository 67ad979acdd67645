/*
 * Paints shapes into a float RGBA buffer and converts it to bytes or a texture at the end. Each
 * shape method builds a signed distance function and a bounding box and hands both to FillShapeIn,
 * which samples the distance at pixel centres, turns it into edge coverage and passes that to
 * Blend. Shapes therefore stack in call order, later ones over earlier ones. Coordinates are in
 * pixels with y pointing down.
 */
#include "platform/render/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bumpfall {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Projects the point on the line through a and b and clamps the projection to the segment, which
// is what gives strokes their round ends. When a and b coincide, t stays 0 and the result is the
// distance to that point, so StrokeLine then paints a dot.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax;
    float dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    float ex = px - (ax + dx * t);
    float ey = py - (ay + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// Sizes below 1 become 1, so the buffer holds at least one pixel of four floats.
PixelCanvas::PixelCanvas(int w, int h, Color fill)
    : width(std::max(w, 1)), height(std::max(h, 1)), pixels(static_cast<size_t>(width * height) * 4) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

// Source-over compositing for straight alpha: colours are weighted by their alpha, then divided by
// the combined alpha. White at alpha 0.5 over opaque black gives alpha 1 and grey 0.5; over a
// fully transparent pixel it gives alpha 0.5 and stays pure white, because the hidden colour has
// no weight. The caller keeps index within the canvas.
void PixelCanvas::Blend(int index, Color color, float coverage) {
    float a = color.a * coverage;
    if (a <= 0) {
        return;
    }
    float* p = &pixels[static_cast<size_t>(index) * 4];
    float outA = a + p[3] * (1 - a);
    if (outA <= 0) {
        return;
    }
    p[0] = (color.r * a + p[0] * p[3] * (1 - a)) / outA;
    p[1] = (color.g * a + p[1] * p[3] * (1 - a)) / outA;
    p[2] = (color.b * a + p[2] * p[3] * (1 - a)) / outA;
    p[3] = outA;
}

void PixelCanvas::FillShape(const std::function<float(float x, float y)>& distance, Color color) {
    FillShapeIn(0, 0, static_cast<float>(width), static_cast<float>(height), distance, color);
}

void PixelCanvas::FillShapeIn(float x0, float y0, float x1, float y1,
                              const std::function<float(float x, float y)>& distance, Color color) {
    // One pixel of margin for the antialiased edge.
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    // right and bottom are exclusive: x1 = 7.2 gives 9 on a wide enough canvas, so column 8 is the
    // last one visited.
    const int right = std::min(width, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(height, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The edge ramp is one pixel wide: d = -0.5 or less covers fully, 0 covers half, and
            // 0.5 or more leaves the pixel alone. The distance must be in pixels for this to hold.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) {
                Blend(y * width + x, color, coverage);
            }
        }
    }
}

void PixelCanvas::FillCircle(float cx, float cy, float radius, Color color) {
    FillShapeIn(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, color);
}

void PixelCanvas::FillEllipse(float cx, float cy, float rx, float ry, Color color) {
    // Scaled-circle distance: exact enough for antialiasing when the axes are not far apart.
    float scale = std::min(rx, ry);
    // The distance is exact along the shorter axis only. With rx = 10 and ry = 5, a point one
    // pixel beyond the long end measures 0.5 instead of 1, so the edge there is softened over two
    // pixels.
    FillShapeIn(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * scale; }, color);
}

void PixelCanvas::FillRoundedRect(float x0, float y0, float w, float h, float radius, Color color) {
    float hx = w * 0.5f;
    float hy = h * 0.5f;
    // A radius above half the shorter side would turn the box inside out, so it is capped there;
    // the shape then has fully round ends.
    float r = std::min({radius, hx, hy});
    float cx = x0 + hx;
    float cy = y0 + hy;
    FillShapeIn(
        x0, y0, x0 + w, y0 + h,
        [=](float x, float y) {
            // qx and qy measure how far the point lies beyond the box shrunk by r. Outside that
            // core the hypot term gives the rounded corner, inside it the min term gives the
            // nearest side. For a 10 by 6 box with r = 2 the centre has qx = -3 and qy = -1, so
            // the result is 0 - 1 - 2 = -3, the distance to the top.
            float qx = std::abs(x - cx) - hx + r;
            float qy = std::abs(y - cy) - hy + r;
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
        },
        color);
}

void PixelCanvas::StrokeArc(float cx, float cy, float radius, float startDegrees, float endDegrees,
                            float thickness, Color color) {
    float a0 = startDegrees * kPi / 180;
    float a1 = endDegrees * kPi / 180;
    float half = thickness * 0.5f;
    const float reach = radius + half;
    FillShapeIn(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [=](float x, float y) {
            float angle = std::atan2(-(y - cy), x - cx);  // screen y points down
            // Distance to the arc if the angle is within it, else to the nearer round end.
            float lo = std::min(a0, a1);
            float hi = std::max(a0, a1);
            float t = angle;
            // atan2 answers within -180 to 180 degrees, so whole turns are added until t reaches
            // lo. For an arc from 200 to 340 degrees, a pixel straight below the centre starts at
            // -90 and becomes 270, which is inside.
            while (t < lo) {
                t += 2 * kPi;
            }
            if (t <= hi) {
                return std::abs(std::hypot(x - cx, y - cy) - radius) - half;
            }
            // The centres of the two round ends; the sine is subtracted because screen y points
            // down.
            float e0 = std::hypot(x - (cx + radius * std::cos(lo)), y - (cy - radius * std::sin(lo)));
            float e1 = std::hypot(x - (cx + radius * std::cos(hi)), y - (cy - radius * std::sin(hi)));
            return std::min(e0, e1) - half;
        },
        color);
}

void PixelCanvas::StrokeLine(float x0, float y0, float x1, float y1, float thickness, Color color) {
    const float half = thickness * 0.5f;
    FillShapeIn(
        std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        [=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - half; }, color);
}

void PixelCanvas::FillStar(float cx, float cy, float outerRadius, float innerRadius, int points,
                           Color color) {
    points = std::max(points, 3);
    std::vector<float> xs;
    std::vector<float> ys;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        // Starts at -90 degrees, which is up on screen, and alternates outer and inner corners.
        // Five points make ten corners 36 degrees apart.
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        xs.push_back(cx + r * std::cos(a));
        ys.push_back(cy + r * std::sin(a));
    }
    const float reach = std::max(outerRadius, innerRadius);
    FillShapeIn(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [&](float x, float y) {
            // Polygon distance: nearest edge, negative inside (even-odd crossing test).
            float best = 1e9f;
            bool inside = false;
            size_t n = xs.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                best = std::min(best, SegmentDistance(x, y, xs[j], ys[j], xs[i], ys[i]));
                // Comparing both ends with the same strict test counts a corner at exactly height
                // y once and skips horizontal edges, so the division below never has a zero
                // divisor.
                if ((ys[i] > y) != (ys[j] > y) &&
                    x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) {
                    inside = !inside;
                }
            }
            return inside ? -best : best;
        },
        color);
}

// Coordinates outside the canvas read as transparent black.
Color PixelCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color(0, 0, 0, 0);
    }
    const float* p = &pixels[static_cast<size_t>(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
}

// Replaces the pixel, alpha included, without blending; coordinates outside the canvas are
// ignored.
void PixelCanvas::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    float* p = &pixels[static_cast<size_t>(y * width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::vector<std::uint8_t> PixelCanvas::ToBytes() const {
    std::vector<std::uint8_t> bytes(pixels.size());
    // Pixels are not limited to 0 to 1 when painted, so the clamp keeps the cast in byte range.
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Rounds half up, like lround on these non-negative values, without its library call.
        bytes[i] = static_cast<std::uint8_t>(std::clamp(pixels[i], 0.0f, 1.0f) * 255 + 0.5f);
    }
    return bytes;
}

std::shared_ptr<Texture> PixelCanvas::ToTexture(bool repeat, bool mipmaps) const {
    TextureDef def;
    def.width = width;
    def.height = height;
    def.repeat = repeat;
    def.mipmaps = mipmaps;
    def.pixels = ToBytes();
    return Texture::Create(std::move(def));
}

}  // namespace bumpfall
