/*
 * Draws the inventory's pictures pixel by pixel and hands them out as shared textures. Each public
 * function keeps its textures in a function-local static, so the drawing happens on the first call
 * and later calls return the same objects. Shapes that the canvas has no call for are given to
 * FillShape as functions of a point, negative inside and positive outside; the smaller of two
 * values joins shapes and the larger keeps their overlap. Coordinates are in pixels with y growing
 * downwards, and what is drawn later covers what came before.
 */
#include "ui/InventoryIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Color.h"
#include "platform/render/PixelCanvas.h"

namespace bumpfall::InventoryIcons {
namespace {

constexpr int kTabWidth = 160;
constexpr int kTabHeight = 140;
constexpr int kCard = 128;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk = Color::FromBytes(96, 84, 140);
constexpr Color kOrange = Color::FromBytes(255, 153, 51);
constexpr Color kOrangeDark = Color::FromBytes(222, 110, 30);
constexpr Color kPale = Color::FromBytes(240, 235, 252);
constexpr Color kPaleDark = Color::FromBytes(208, 200, 232);

// Symbols drawn around (cx, cy) within about 44 pixels each way.
void DrawSymbol(PixelCanvas& c, SkinType slot, float cx, float cy, Color ink) {
    // Details inside a symbol are painted in the tab's own face colour so that they look cut out:
    // orange when the ink is white, pale for any other ink. The test compares with kWhite exactly,
    // so a selected tab has to pass that very colour.
    switch (slot) {
        case SkinType::Skin:  // a cat's head
            c.FillShape(
                [cx, cy](float x, float y) {
                    // A circle of radius 32 centred 6 pixels below cy; it reaches up to cy - 26
                    // and so overlaps the bases of the ears.
                    const float head = std::hypot(x - cx, y - cy - 6) - 32;
                    // Triangles from a base at cy - 8 up to a point at cy - 46.
                    const auto ear = [&](float side) {
                        // Runs from 0 at the ear's point to 1 at its base, so the half-width grows
                        // from 0 to 17 pixels. Halfway down, at cy - 27, the ear is 17 pixels wide
                        // in all.
                        const float t = (y - (cy - 46)) / 38;
                        return std::max(
                            {y - (cy - 8), (cy - 46) - y, std::abs(x - (cx + side * 24)) - 17 * t});
                    };
                    return std::min({head, ear(1), ear(-1)});
                },
                ink);
            break;
        case SkinType::Face:  // eyes and a smile
            c.FillCircle(cx, cy, 38, ink);
            c.FillEllipse(cx - 14, cy - 8, 6, 9, ink == kWhite ? kOrange : kPale);
            c.FillEllipse(cx + 14, cy - 8, 6, 9, ink == kWhite ? kOrange : kPale);
            // Angles run counter-clockwise from the right, so 200 to 340 degrees is the lower part
            // of the circle and makes a smile.
            c.StrokeArc(cx, cy + 4, 17, 200, 340, 6, ink == kWhite ? kOrange : kPale);
            break;
        case SkinType::Nose:  // a round nose with whiskers
            c.FillShape(
                [cx, cy](float x, float y) {
                    const float t = (y - (cy - 16)) / 34;  // 0 at the top edge, 1 at the tip
                    // A triangle that narrows from a half-width of 26 to 0. Taking 4 off the value
                    // moves every edge outwards by 4, so the top lies at cy - 20 and the
                    // half-width at cy + 18 is 4 instead of 0.
                    return std::max({(cy - 16) - y, y - (cy + 18), std::abs(x - cx) - 26 * (1 - t)}) - 4;
                },
                ink);
            for (float side : {-1.0f, 1.0f}) {
                c.StrokeLine(cx + side * 22, cy + 2, cx + side * 46, cy - 6, 5, ink);
                c.StrokeLine(cx + side * 22, cy + 10, cx + side * 46, cy + 14, 5, ink);
            }
            break;
        case SkinType::Hat:  // a top hat
            c.FillRoundedRect(cx - 22, cy - 40, 44, 58, 6, ink);
            // The brim starts 4 pixels above the crown's lower end, so no gap shows between them.
            c.FillRoundedRect(cx - 40, cy + 14, 80, 14, 7, ink);
            c.FillRoundedRect(cx - 22, cy + 2, 44, 8, 2, ink == kWhite ? kOrange : kPale);
            break;
        case SkinType::Scarf:  // a band with a hanging end
            c.FillRoundedRect(cx - 40, cy - 24, 80, 24, 12, ink);
            c.FillShape(
                [cx, cy](float x, float y) {
                    // The hanging end widens downwards, from a half-width of 11 at cy to 15.8 at
                    // cy + 40. It starts at cy - 8, inside the band, so that the two join.
                    return std::max(
                        {std::abs(x - (cx + 14)) - 11 - (y - cy) * 0.12f, (cy - 8) - y, y - (cy + 40)});
                },
                ink);
            c.StrokeLine(cx + 4, cy + 38, cx + 24, cy + 38, 4, ink == kWhite ? kOrange : kPale);
            break;
        case SkinType::Pet:  // a paw print
            c.FillEllipse(cx, cy + 14, 24, 20, ink);
            c.FillEllipse(cx - 28, cy - 8, 9, 12, ink);
            c.FillEllipse(cx - 10, cy - 24, 9, 12, ink);
            c.FillEllipse(cx + 10, cy - 24, 9, 12, ink);
            c.FillEllipse(cx + 28, cy - 8, 9, 12, ink);
            break;
    }
}

std::shared_ptr<Texture> DrawTab(SkinType slot, bool selected) {
    PixelCanvas c(kTabWidth, kTabHeight);
    // The darker shape ends at y 138 and the lighter one at y 130, which leaves an 8 pixel lip
    // along the bottom. The symbol's centre, 70 - 4 = 66, is the middle of the lighter face, not
    // of the canvas.
    c.FillRoundedRect(2, 6, kTabWidth - 4, kTabHeight - 8, 34, selected ? kOrangeDark : kPaleDark);
    c.FillRoundedRect(2, 2, kTabWidth - 4, kTabHeight - 12, 34, selected ? kOrange : kPale);
    DrawSymbol(c, slot, kTabWidth / 2.0f, kTabHeight / 2.0f - 4, selected ? kWhite : kInk);
    return c.ToTexture();
}

std::shared_ptr<Texture> DrawCard(Color top, Color bottom, Color rim) {
    PixelCanvas c(kCard, kCard);
    // The whole card is filled with the rim colour first; the bands then cover all but the outer 6
    // pixels.
    c.FillRoundedRect(0, 0, kCard, kCard, 26, rim);
    // A vertical gradient inside the rim, a band at a time.
    constexpr int kBands = 24;
    for (int band = 0; band < kBands; ++band) {
        // Dividing by kBands - 1 makes the first band exactly `top` and the last exactly `bottom`.
        const float t = static_cast<float>(band) / (kBands - 1);
        const Color color(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                          top.b + (bottom.b - top.b) * t, 1);
        // The 116 pixels inside the rim are shared by 24 bands of about 4.8 each: band 0 covers 6
        // to 10.8 and band 23 covers 117.2 to 122.
        const float y0 = 6 + (kCard - 12) * static_cast<float>(band) / kBands;
        const float y1 = 6 + (kCard - 12) * static_cast<float>(band + 1) / kBands;
        c.FillShape(
            [y0, y1](float x, float y) {
                // The inside of the rim is a square 58 pixels from the centre to each side, with
                // corners of radius 20. That is the outer radius of 26 less the rim's 6, so the
                // rim keeps its width around the corners.
                const float inner =
                    std::max(std::abs(x - kCard / 2.0f), std::abs(y - kCard / 2.0f)) - (kCard / 2.0f - 6);
                const float corner =
                    std::hypot(std::max(std::abs(x - kCard / 2.0f) - (kCard / 2.0f - 26), 0.0f),
                               std::max(std::abs(y - kCard / 2.0f) - (kCard / 2.0f - 26), 0.0f)) -
                    20;
                // Each band runs one pixel past its end and the next is painted over it, which
                // keeps the rim colour from showing through at the joins. The last band is cut off
                // by the rounded square.
                return std::max({std::max(inner, corner), y0 - y, y - y1 - 1});
            },
            color);
    }
    // A soft shine across the top.
    c.FillEllipse(kCard / 2.0f, 26, 44, 14, Color(1, 1, 1, 0.22f));
    return c.ToTexture();
}

}  // namespace

std::shared_ptr<Texture> Tab(SkinType slot, bool selected) {
    // Both states of every slot are drawn together on the first call. The loop casts 0 to
    // kSkinTypeCount - 1 to SkinType, so the enum's values must be exactly that range.
    static const auto textures = [] {
        std::array<std::array<std::shared_ptr<Texture>, 2>, kSkinTypeCount> all;
        for (int i = 0; i < kSkinTypeCount; ++i) {
            all[static_cast<size_t>(i)] = {DrawTab(static_cast<SkinType>(i), false),
                                           DrawTab(static_cast<SkinType>(i), true)};
        }
        return all;
    }();
    return textures[static_cast<size_t>(slot)][selected ? 1 : 0];
}

std::shared_ptr<Texture> RarityCard(SkinRarity rarity) {
    // Indexed by the number of the rarity, so the order here must follow SkinRarity, and a fifth
    // rarity would read past the end.
    static const std::array<std::shared_ptr<Texture>, 4> textures = {
        DrawCard(Color::FromBytes(236, 240, 246), Color::FromBytes(200, 210, 226),
                 Color::FromBytes(170, 182, 204)),
        DrawCard(Color::FromBytes(170, 218, 255), Color::FromBytes(86, 160, 240),
                 Color::FromBytes(50, 118, 210)),
        DrawCard(Color::FromBytes(220, 180, 255), Color::FromBytes(150, 96, 235),
                 Color::FromBytes(110, 60, 200)),
        DrawCard(Color::FromBytes(255, 232, 140), Color::FromBytes(255, 170, 50),
                 Color::FromBytes(226, 120, 20)),
    };
    return textures[static_cast<size_t>(rarity)];
}

std::shared_ptr<Texture> Lock() {
    static const auto texture = [] {
        PixelCanvas c(kCard, kCard);
        const Color dark = Color::FromBytes(70, 56, 110);
        // The shackle is a wide dark stroke under a narrower light one, leaving a 4 pixel outline
        // on each side. Its ends stop at y 54, and the body, drawn next from y 52, hides them.
        c.StrokeArc(64, 54, 28, 0, 180, 18, dark);
        c.StrokeArc(64, 54, 28, 0, 180, 10, Color::FromBytes(200, 196, 220));
        c.FillRoundedRect(22, 52, 84, 66, 16, dark);
        c.FillRoundedRect(28, 58, 72, 54, 12, Color::FromBytes(255, 200, 40));
        c.FillCircle(64, 80, 9, dark);
        c.StrokeLine(64, 84, 64, 98, 8, dark);
        return c.ToTexture();
    }();
    return texture;
}

std::shared_ptr<Texture> Empty() {
    static const auto texture = [] {
        PixelCanvas c(kCard, kCard);
        const Color faint(0.38f, 0.33f, 0.55f, 0.45f);
        c.StrokeArc(64, 64, 34, 0, 360, 10, faint);
        // The slash reaches about 34 pixels from the centre each way, the ring's own radius, so it
        // ends on the ring.
        c.StrokeLine(40, 88, 88, 40, 10, faint);
        return c.ToTexture();
    }();
    return texture;
}

std::shared_ptr<Texture> Tick() {
    static const auto texture = [] {
        PixelCanvas c(kCard, kCard);
        c.FillCircle(64, 64, 60, kWhite);
        c.FillCircle(64, 64, 52, Color::FromBytes(88, 204, 96));
        c.StrokeLine(38, 66, 56, 84, 16, kWhite);
        // Starts at the point where the first stroke ended, so the two join into one tick.
        c.StrokeLine(56, 84, 92, 46, 16, kWhite);
        return c.ToTexture();
    }();
    return texture;
}

}  // namespace bumpfall::InventoryIcons
