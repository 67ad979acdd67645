#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace bumpfall {

// A CPU image to paint procedural textures on (faces, patterns, particle shapes). Shapes are signed
// distance functions in pixels, antialiased over one pixel and blended over what is there.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, Color fill = Color(0, 0, 0, 0));

    int Width() const { return width; }
    int Height() const { return height; }

    // distance(x, y) < 0 inside the shape; x, y are pixel centres from the top left.
    void FillShape(const std::function<float(float x, float y)>& distance, Color color);
    void FillCircle(float cx, float cy, float radius, Color color);
    void FillEllipse(float cx, float cy, float rx, float ry, Color color);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
    // An arc of the given thickness from startDegrees to endDegrees (0 = +x, counter-clockwise on screen).
    void StrokeArc(float cx, float cy, float radius, float startDegrees, float endDegrees, float thickness,
                   Color color);
    void StrokeLine(float x0, float y0, float x1, float y1, float thickness, Color color);
    // A star with the given number of points and inner/outer radii, one point straight up.
    void FillStar(float cx, float cy, float outerRadius, float innerRadius, int points, Color color);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);

    std::shared_ptr<Texture> ToTexture(bool repeat = false, bool mipmaps = true) const;
    // The image as RGBA8 bytes, rows from the top, as ToTexture stores it.
    std::vector<std::uint8_t> ToBytes() const;

private:
    // FillShape over the pixels whose centres lie in [x0, x1] x [y0, y1]: shapes know their extent,
    // and most cover a small part of the canvas.
    void FillShapeIn(float x0, float y0, float x1, float y1,
                     const std::function<float(float x, float y)>& distance, Color color);
    void Blend(int index, Color color, float coverage);

    int width;
    int height;
    std::vector<float> pixels;  // straight-alpha RGBA floats
};

}  // namespace bumpfall
