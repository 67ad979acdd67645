#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {
namespace {

Rgba8 ToRgba8(const Color& c) {
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.face == b.face && a.pixelSize == b.pixelSize && a.lineSpacing == b.lineSpacing &&
           a.wrapWidth == b.wrapWidth && a.alignment == b.alignment && a.outlineWidth == b.outlineWidth &&
           a.outlineColor == b.outlineColor;
}

}  // namespace

float Text::MeasureScale() const {
    const Canvas* canvas = GetComponentInParent<Canvas>(true);
    return canvas ? std::max(canvas->scaleFactor(), 0.01f) : 1.0f;
}

TextStyle Text::Style(float scale, float rectWidth) const {
    TextStyle style;
    style.face = face;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    style.lineSpacing = lineSpacing;
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rectWidth * scale))) : 0;
    style.alignment = alignment;
    style.outlineWidth = static_cast<int>(std::lround(outlineWidth * scale));
    style.outlineColor = ToRgba8(outlineColor);
    style.outlineColor.a =
        static_cast<std::uint8_t>(std::lround(std::clamp(outlineColor.a, 0.0f, 1.0f) * 255));
    return style;
}

float Text::preferredWidth() const {
    const float scale = MeasureScale();
    TextStyle style = Style(scale, 0);
    style.wrapWidth = 0;
    return static_cast<float>(
               FontLibrary::Instance().Measure(ParseTextRuns(text, {}, richText), style).width) /
           scale;
}

float Text::preferredHeight() const {
    const float scale = MeasureScale();
    const TextStyle style = Style(scale, rectTransform().rect().width);
    return static_cast<float>(
               FontLibrary::Instance().Measure(ParseTextRuns(text, {}, richText), style).height) /
           scale;
}

void Text::Paint(const PaintContext& context) {
    const Color drawn = DrawColor();
    const float alpha = drawn.a * context.alpha;
    if (text.empty() || alpha <= 0) {
        return;
    }
    const Rect bounds = ScreenBounds();
    const Rect local = rectTransform().rect();
    // Element scale beyond the canvas (a bouncing button) stretches the image instead of re-rasterising.
    const float stretch = local.width > 0 ? bounds.width / (local.width * context.canvasScale) : 1;
    const TextStyle style = Style(context.canvasScale, local.width);
    const Color opaque{drawn.r, drawn.g, drawn.b, 1};
    if (!texture || builtText != text || !SameStyle(builtStyle, style) || !(builtColor == opaque) ||
        builtRich != richText) {
        const TextImage image =
            FontLibrary::Instance().Render(ParseTextRuns(text, ToRgba8(opaque), richText), style);
        builtText = text;
        builtStyle = style;
        builtColor = opaque;
        builtRich = richText;
        textureWidth = image.width;
        textureHeight = image.height;
        texture = image.width > 0 ? Texture::Create({image.width, image.height, image.pixels, false, false})
                                  : nullptr;
    }
    if (!texture) {
        return;
    }
    const float w = static_cast<float>(textureWidth) * stretch;
    const float h = static_cast<float>(textureHeight) * stretch;
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const float x = column == 0   ? bounds.x
                    : column == 1 ? bounds.x + (bounds.width - w) / 2
                                  : bounds.xMax() - w;
    const float yUp = row == 0 ? bounds.yMax() - h : row == 1 ? bounds.y + (bounds.height - h) / 2 : bounds.y;
    CanvasQuad quad;
    quad.x = std::round(x);
    quad.y = std::round(static_cast<float>(context.screenHeight) - (yUp + h));
    quad.width = w;
    quad.height = h;
    quad.color = {1, 1, 1, alpha};
    quad.texture = texture;
    context.canvas.Draw(quad);
}

}  // namespace bumpfall
