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
    // For a text that must stay in its box: the smallest font size it may shrink to so that it fits. With
    // wrap off (names) it fits the rectangle's width, and still too wide at that size it is cut and ends in
    // "…"; with wrap on its wrapped lines fit the rectangle, and it is never cut. 0: the text keeps
    // fontSize and runs on.
    int minFontSize = 0;

    // Size the text needs on one line per line break / within the current width, in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    // Width of the text as it is drawn: shrunk and cut to its box when minFontSize is set.
    float fittedWidth() const;
    // The text as drawn (cut to fit, with "…") and where its last drawing lay on the screen.
    std::string shownText() const;
    Rect drawnBounds() const { return drawn; }

    void Paint(const PaintContext& context) override;

private:
    // What a one-line text shows in its box: the text, or its start and "…", at a font size.
    struct Fit {
        std::string text;
        int fontSize = 0;
    };
    TextStyle Style(float scale, float rectWidth, int size) const;
    float MeasureScale() const;
    Fit FitToBox(float scale) const;

    // The rasterised text and what it was made from.
    std::shared_ptr<Texture> texture;
    int textureWidth = 0;
    int textureHeight = 0;
    std::string builtText;
    TextStyle builtStyle;
    Color builtColor = Color::clear;
    bool builtRich = false;
    Fit fit;  // of builtSource at builtFontSize in a box builtRoom wide at canvas scale builtScale
    std::string builtSource;
    int builtFontSize = 0;
    float builtRoom = -1;
    float builtScale = 0;
    Rect drawn;
};

}  // namespace bumpfall
