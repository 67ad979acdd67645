#pragma once

#include <memory>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace bumpfall {

class Texture;

// A label. With richText the colour markup "<color=#RRGGBB>…</color>" colours parts of the text; without it
// (the default) the text is shown exactly as given — the mode for anything a player typed, such as names.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 48;  // canvas units
    FontFace face = FontFace::Bold;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = false;
    bool wrap = true;  // break lines at the rectangle's width; otherwise lines run on
    float lineSpacing = 1;
    float outlineWidth = 0;  // canvas units
    Color outlineColor = Color::black;

    // Size the text needs on one line per line break / within the current width, in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;

    void Paint(const PaintContext& context) override;

private:
    TextStyle Style(float scale, float rectWidth) const;
    float MeasureScale() const;

    // The rasterised text and what it was made from.
    std::shared_ptr<Texture> texture;
    int textureWidth = 0;
    int textureHeight = 0;
    std::string builtText;
    TextStyle builtStyle;
    Color builtColor = Color::clear;
    bool builtRich = false;
};

}  // namespace bumpfall
