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

// One face's files; an empty bold file draws the regular one emboldened.
struct FontFiles {
    std::string regular;
    std::string bold;
};

// The display face and, in order, the faces that draw the code points it lacks.
struct FontChain {
    FontFiles primary;
    std::vector<FontFiles> fallbacks;

    // Quicksand, then DejaVu Sans (Greek, Cyrillic, Hebrew, Arabic), WenQuanYi Micro Hei (Chinese, Japanese,
    // Korean, full-width forms) and Symbola (emoji and symbols, in the text's colour).
    static FontChain Default();
};

// Text shaping and rasterisation through SDL_ttf with a rounded display face; each code point the face
// lacks comes from the first fallback that has it, so names in any script show. Right-to-left runs are
// shaped and ordered as such. Fallback files open only when a glyph needs them; a missing file is logged
// once and its glyphs are left to the others. Works without a window.
class FontLibrary {
public:
    FontLibrary();
    explicit FontLibrary(FontChain chain);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& Instance();

    // False when no font file could be opened; measuring then gives 0 and rendering an empty image.
    bool Available() const;
    TextSize Measure(const std::vector<TextRun>& runs, const TextStyle& style);
    TextImage Render(const std::vector<TextRun>& runs, const TextStyle& style);
    // Code points of the text no face of the chain draws (formatting marks aside); they show as boxes.
    int MissingGlyphs(const std::string& text, FontFace face);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace bumpfall
