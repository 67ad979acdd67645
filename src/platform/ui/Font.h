#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TextMarkup.h"

namespace bumpfall {

enum class FontFace { Regular, Bold };

// Where lines sit in their rectangle: vertical part first, as in UpperLeft … LowerRight.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    FontFace face = FontFace::Bold;
    int pixelSize = 36;
    float lineSpacing = 1;
    int wrapWidth = 0;  // pixels; lines break between words beyond it; 0 keeps each line whole
    TextAnchor alignment = TextAnchor::MiddleCenter;
    int outlineWidth = 0;  // pixels
    Rgba8 outlineColor{0, 0, 0, 255};
};

struct TextSize {
    int width = 0;
    int height = 0;
};

// Straight-alpha RGBA8, rows from the top.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Text shaping and rasterisation through SDL_ttf with a rounded display face; glyphs the face lacks come
// from a fallback face, so any name shows. Works without a window.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& Instance();

    // False when no font file could be opened; measuring then gives 0 and rendering an empty image.
    bool Available() const;
    TextSize Measure(const std::vector<TextRun>& runs, const TextStyle& style);
    TextImage Render(const std::vector<TextRun>& runs, const TextStyle& style);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace bumpfall
