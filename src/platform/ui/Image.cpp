/*
 * Paints a picture or plain colour as one canvas quad, with a second quad under it for the shadow.
 * Paint trims an unturned rectangle and its texture window together, first for aspect and then for
 * fill, and only afterwards turns the result into place and flips it to y down. Nothing is kept
 * from one call to the next.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Canvas2D.h"
#include "platform/render/Texture.h"

namespace bumpfall {

void Image::Paint(const PaintContext& context) {
    const ScreenBox box = ScreenPlacement();
    // Worked out unturned, centred on the origin, y up; turned into place at the end.
    Rect r{-box.size.x / 2, -box.size.y / 2, box.size.x, box.size.y};
    float u0 = uvRect.x;
    float v0 = uvRect.y;
    float u1 = uvRect.x + uvRect.width;
    float v1 = uvRect.y + uvRect.height;
    if (preserveAspect && sprite && sprite->Height() > 0 && r.height > 0) {
        // The shape of the part shown, not of the whole sprite: half the width of a 200 by 100
        // sprite has aspect 1. In a 300 by 100 element it is drawn 100 wide, with 100 left free on
        // each side.
        const float aspect = static_cast<float>(sprite->Width()) * uvRect.width /
                             (static_cast<float>(sprite->Height()) * uvRect.height);
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    const float amount = type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
    if (type == ImageType::Filled && fillMethod == FillMethod::Horizontal) {
        // Rectangle and u range shrink by the same share, so the picture is cut, not squeezed. A
        // quarter filled from the right of a 200 wide element moves x by 150 and u0 to 0.75.
        const float w = r.width * amount;
        if (fillOrigin == 1) {
            r.x += r.width - w;
            u0 = u1 - (u1 - u0) * amount;
        } else {
            u1 = u0 + (u1 - u0) * amount;
        }
        r.width = w;
    } else if (type == ImageType::Filled && fillMethod == FillMethod::Vertical) {
        const float h = r.height * amount;
        if (fillOrigin == 1) {
            r.y += r.height - h;
            v1 = v0 + (v1 - v0) * amount;  // v runs from the top
        } else {
            v0 = v1 - (v1 - v0) * amount;
        }
        r.height = h;
    }
    const Color drawn = DrawColor();
    const float alpha = drawn.a * context.alpha;
    // Leaving here skips the shadow as well, so an empty fill or a fully faded image draws
    // nothing.
    if (r.width <= 0 || r.height <= 0 || alpha <= 0 || amount <= 0) {
        return;
    }
    const Vector2 offset = r.center();
    const float cs = std::cos(box.angle);
    const float sn = std::sin(box.angle);
    // Trimming can leave the rectangle off the element's centre, so its offset has to turn with
    // the element: a quarter turn takes (10, 0) to (0, 10).
    const Vector2 center{box.center.x + offset.x * cs - offset.y * sn,
                         box.center.y + offset.x * sn + offset.y * cs};
    const float left = center.x - r.width / 2;
    // With a screen height of 1000, a centre at y 300 and a height of 100, the top is at 650.
    const float top = static_cast<float>(context.screenHeight) - center.y - r.height / 2;
    const float radius = cornerRadius * context.canvasScale;
    const bool radial = type == ImageType::Filled && fillMethod == FillMethod::Radial360;
    if (shadowColor.a > 0) {
        CanvasQuad shadow;
        shadow.x = left + shadowOffset.x * context.canvasScale;
        shadow.y = top - shadowOffset.y * context.canvasScale;
        shadow.width = r.width;
        shadow.height = r.height;
        shadow.color = shadowColor;
        shadow.color.a *= alpha;
        shadow.cornerRadius = radius;
        shadow.softness = shadowSoftness * context.canvasScale;
        // Flipping y reverses the sense of a turn, hence the minus.
        shadow.rotation = -box.angle;
        // A radial fill keeps the full rectangle and leaves the cut to the canvas; the straight
        // fills are already trimmed, so they pass 1.
        shadow.radialFill = radial ? amount : 1;
        shadow.radialClockwise = fillClockwise;
        context.canvas.Draw(shadow);
    }
    CanvasQuad quad;
    quad.x = left;
    quad.y = top;
    quad.width = r.width;
    quad.height = r.height;
    quad.color = {drawn.r, drawn.g, drawn.b, alpha};
    quad.cornerRadius = radius;
    quad.texture = sprite;
    quad.u0 = u0;
    quad.v0 = v0;
    quad.u1 = u1;
    quad.v1 = v1;
    quad.rotation = -box.angle;
    quad.radialFill = radial ? amount : 1;
    quad.radialClockwise = fillClockwise;
    context.canvas.Draw(quad);
}

}  // namespace bumpfall
