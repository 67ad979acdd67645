/*
 * Draws a label as one textured quad from a cached raster image. FitToBox picks the text and font
 * size that fit, Style converts canvas units to pixels, and Paint measures or rasterises again
 * only when its recorded inputs differ. The size queries measure afresh through the same helpers
 * and divide by the canvas scale, so they work before a first paint. Opacity stays out of the
 * image and is applied to the quad, which makes fading cheap.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // Alpha is fixed at 255 because Paint applies the text's opacity when drawing; Style puts the
    // outline's own alpha back.
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// Compares each field that Style fills in. A field added there but not here would leave an
// outdated image on screen when it changes.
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

TextStyle Text::Style(float scale, float rectWidth, int size) const {
    TextStyle style;
    style.face = face;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    style.lineSpacing = lineSpacing;
    // Zero stands for no wrapping, so a very narrow rectangle is held at 1 to keep wrapping on.
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(rectWidth * scale))) : 0;
    style.alignment = alignment;
    style.outlineWidth = static_cast<int>(std::lround(outlineWidth * scale));
    style.outlineColor = ToRgba8(outlineColor);
    style.outlineColor.a =
        static_cast<std::uint8_t>(std::lround(std::clamp(outlineColor.a, 0.0f, 1.0f) * 255));
    return style;
}

Text::Fit Text::FitToBox(float scale) const {
    const float room = rectTransform().rect().width * scale;
    // Without a minimum size, or before the box has a width, the text is passed through unchanged.
    if (minFontSize <= 0 || room <= 0) {
        return {text, fontSize};
    }
    FontLibrary& fonts = FontLibrary::Instance();
    if (wrap) {
        const float rise = rectTransform().rect().height * scale;
        const float roomWidth = rectTransform().rect().width;
        const auto fits = [&](int size) {
            const TextSize needed =
                fonts.Measure(ParseTextRuns(text, {}, richText), Style(scale, roomWidth, size));
            return static_cast<float>(needed.width) <= room && static_cast<float>(needed.height) <= rise;
        };
        int size = fontSize;
        // Sizes are tried one by one because line breaks move with the size, so the height does
        // not shrink in proportion. At minFontSize the text is returned even if it still
        // overflows.
        while (size > minFontSize && !fits(size)) {
            --size;
        }
        return {text, size};
    }
    const auto width = [&](const std::string& line, int size) {
        return static_cast<float>(
            fonts.Measure(ParseTextRuns(line, {}, richText), Style(scale, 0, size)).width);
    };
    const float natural = width(text, fontSize);
    if (natural <= room) {
        return {text, fontSize};
    }
    // Shrink in proportion, then step down while rounding of the pixel size still leaves it too wide.
    int size =
        std::max(minFontSize, static_cast<int>(std::floor(static_cast<float>(fontSize) * room / natural)));
    while (size > minFontSize && width(text, size) > room) {
        --size;
    }
    // Rich text is left too wide rather than cut, since a cut could split a tag or drop its
    // closing one.
    if (width(text, size) <= room || richText) {
        return {text, size};
    }
    // Cut at code points (never inside one), longest start that fits with the ellipsis.
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so the other bytes begin a code point.
        // The two-byte letter in "né" yields a single cut, at 1.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            cuts.push_back(i);
        }
    }
    const auto cutText = [&](std::size_t n) {
        std::string start = text.substr(0, n);
        // Trailing spaces go, so a cut after "Anna " reads "Anna…".
        while (!start.empty() && start.back() == ' ') {
            start.pop_back();
        }
        return start + "\u2026";
    };
    std::size_t lo = 0;
    std::size_t hi = cuts.size();  // cuts[0..lo) fit; answer is the largest fitting index
    while (lo < hi) {
        // Rounding up keeps mid at 1 or more, so cuts[mid - 1] stays in range, and lets lo = mid
        // make progress when two candidates are left.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (width(cutText(cuts[mid - 1]), size) <= room) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // When not even one code point fits with the ellipsis, the ellipsis stands alone.
    return {lo > 0 ? cutText(cuts[lo - 1]) : std::string("\u2026"), size};
}

std::string Text::shownText() const {
    return FitToBox(MeasureScale()).text;
}

float Text::fittedWidth() const {
    const float scale = MeasureScale();
    const Fit fit = FitToBox(scale);
    TextStyle style = Style(scale, 0, fit.fontSize);
    return static_cast<float>(
               FontLibrary::Instance().Measure(ParseTextRuns(fit.text, {}, richText), style).width) /
           scale;
}

float Text::preferredWidth() const {
    const float scale = MeasureScale();
    TextStyle style = Style(scale, 0, fontSize);
    // Style would turn the width of 0 into a wrap width of 1 pixel when wrap is on; clearing it
    // leaves just the text's own line breaks.
    style.wrapWidth = 0;
    return static_cast<float>(
               FontLibrary::Instance().Measure(ParseTextRuns(text, {}, richText), style).width) /
           scale;
}

float Text::preferredHeight() const {
    const float scale = MeasureScale();
    // Wraps at the width of the last layout and uses the full fontSize, not the shrunk one.
    const TextStyle style = Style(scale, rectTransform().rect().width, fontSize);
    return static_cast<float>(
               FontLibrary::Instance().Measure(ParseTextRuns(text, {}, richText), style).height) /
           scale;
}

void Text::Paint(const PaintContext& context) {
    const Color tint = DrawColor();
    const float alpha = tint.a * context.alpha;
    // Cleared first, so drawnBounds is empty after a paint that draws nothing.
    drawn = {};
    if (text.empty() || alpha <= 0) {
        return;
    }
    const Rect bounds = ScreenBounds();
    const Rect local = rectTransform().rect();
    // Element scale beyond the canvas (a bouncing button) stretches the image instead of re-rasterising.
    const float stretch = local.width > 0 ? bounds.width / (local.width * context.canvasScale) : 1;
    const Color opaque{tint.r, tint.g, tint.b, 1};
    // The fit is measured again only when what it depends on changed.
    if (!texture || builtSource != text || builtFontSize != fontSize || builtRoom != local.width ||
        builtScale != context.canvasScale) {
        fit = FitToBox(context.canvasScale);
        builtSource = text;
        builtFontSize = fontSize;
        builtRoom = local.width;
        builtScale = context.canvasScale;
    }
    const TextStyle style = Style(context.canvasScale, local.width, fit.fontSize);
    // A new tint rasterises again, as colours are baked into the image; a change of alpha alone
    // does not, because opaque leaves it out.
    if (!texture || builtText != fit.text || !SameStyle(builtStyle, style) || !(builtColor == opaque) ||
        builtRich != richText) {
        const TextImage image =
            FontLibrary::Instance().Render(ParseTextRuns(fit.text, ToRgba8(opaque), richText), style);
        builtText = fit.text;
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
    // The image is already at canvas scale, so just the extra element scale applies: a box 200
    // wide at scale 1.5 that covers 330 pixels gives a stretch of 1.1.
    const float w = static_cast<float>(textureWidth) * stretch;
    const float h = static_cast<float>(textureHeight) * stretch;
    // The alignment values form a grid of three columns by three rows: 5 is column 2, row 1,
    // meaning right and middle.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const float x = column == 0   ? bounds.x
                    : column == 1 ? bounds.x + (bounds.width - w) / 2
                                  : bounds.xMax() - w;
    const float yUp = row == 0 ? bounds.yMax() - h : row == 1 ? bounds.y + (bounds.height - h) / 2 : bounds.y;
    CanvasQuad quad;
    quad.x = std::round(x);
    // Bounds count y upwards and the quad downwards from the top: on a screen 1000 high, yUp 300
    // with height 50 gives 650. Rounding puts the quad's corner on a whole pixel.
    quad.y = std::round(static_cast<float>(context.screenHeight) - (yUp + h));
    quad.width = w;
    quad.height = h;
    // White leaves the baked colours as they are.
    quad.color = {1, 1, 1, alpha};
    quad.texture = texture;
    context.canvas.Draw(quad);
    drawn = {quad.x, yUp, w, h};
}

}  // namespace bumpfall
