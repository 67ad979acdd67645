/*
 * Draws the lobby's icons on 128 by 128 canvases and hands them out as shared textures. Each
 * public function keeps its texture, or its pair of states, in a function-local static: the first
 * call draws it and later calls return the same object, so changing a returned texture changes it
 * for every user. Shapes are painted in call order, later ones over earlier ones. Y grows
 * downward, and the functions given to FillShape are negative inside the shape.
 */
#include "ui/LobbyIcons.h"

#include <cmath>

#include "platform/math/Color.h"
#include "platform/render/PixelCanvas.h"

namespace bumpfall::LobbyIcons {
namespace {

constexpr int kSize = 128;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold = Color::FromBytes(255, 200, 40);
constexpr Color kGoldDark = Color::FromBytes(222, 140, 20);
constexpr Color kRed = Color::FromBytes(235, 70, 80);
constexpr Color kInk = Color::FromBytes(61, 52, 96);

// Call this after drawing the symbol, as it paints over it. The wider dark stroke goes first so
// that the red one keeps a dark rim against the white.
void StrikeThrough(PixelCanvas& canvas) {
    canvas.StrokeLine(22, 22, 106, 106, 16, Color::FromBytes(60, 40, 80));
    canvas.StrokeLine(22, 22, 106, 106, 9, kRed);
}

std::shared_ptr<Texture> DrawMusic(bool on) {
    PixelCanvas c(kSize, kSize);
    c.FillEllipse(40, 92, 20, 16, kWhite);
    c.FillEllipse(92, 80, 20, 16, kWhite);
    c.StrokeLine(58, 92, 58, 26, 9, kWhite);
    c.StrokeLine(110, 80, 110, 16, 9, kWhite);
    c.StrokeLine(58, 28, 110, 16, 14, kWhite);
    if (!on) {
        StrikeThrough(c);
    }
    return c.ToTexture();
}

std::shared_ptr<Texture> DrawSound(bool on) {
    PixelCanvas c(kSize, kSize);
    c.FillRoundedRect(14, 46, 30, 36, 6, kWhite);
    c.FillShape(
        [](float x, float y) {
            // A cone opening to the right, from x 36 to 72.
            const float t = (x - 36) / 36;
            // Half the cone's height: 18 at x 36, matching the 36-pixel-tall box behind it, and 44
            // at x 72. The max below is negative only where all three edge tests are, so the shape
            // is their overlap.
            const float half = 18 + 26 * t;
            return std::max({36 - x, x - 72, std::abs(y - 64) - half});
        },
        kWhite);
    if (on) {
        c.StrokeArc(76, 64, 18, -50, 50, 8, kWhite);
        c.StrokeArc(76, 64, 36, -50, 50, 8, kWhite);
    } else {
        StrikeThrough(c);
    }
    return c.ToTexture();
}

std::shared_ptr<Texture> DrawLogin(bool signedIn) {
    PixelCanvas c(kSize, kSize);
    if (!signedIn) {
        c.StrokeArc(64, 64, 40, 40, 340, 18, kWhite);
        c.StrokeLine(66, 64, 104, 64, 16, kWhite);
    } else {
        c.FillRoundedRect(16, 16, 56, 96, 10, kWhite);
        c.FillRoundedRect(26, 26, 36, 76, 6, Color(1, 1, 1, 0.35f));
        c.StrokeLine(56, 64, 104, 64, 14, kWhite);
        c.StrokeLine(88, 46, 108, 64, 14, kWhite);
        c.StrokeLine(88, 82, 108, 64, 14, kWhite);
    }
    return c.ToTexture();
}

}  // namespace

std::shared_ptr<Texture> Coin() {
    static const auto texture = [] {
        PixelCanvas c(kSize, kSize);
        c.FillCircle(64, 64, 60, kGoldDark);
        // Centred 4 pixels higher with a radius 4 smaller, the gold disc meets the dark one at the
        // top (y 4) and leaves 8 pixels of it showing at the bottom (116 against 124).
        c.FillCircle(64, 60, 56, kGold);
        c.FillCircle(64, 60, 40, Color::FromBytes(255, 222, 90));
        c.FillStar(64, 60, 26, 11, 5, kGoldDark);
        return c.ToTexture();
    }();
    return texture;
}

std::shared_ptr<Texture> Trophy() {
    static const auto texture = [] {
        PixelCanvas c(kSize, kSize);
        c.FillStar(64, 66, 62, 28, 5, kGoldDark);
        c.FillStar(64, 62, 56, 25, 5, kGold);
        return c.ToTexture();
    }();
    return texture;
}

std::shared_ptr<Texture> Music(bool on) {
    // Both states are drawn on the first call, whichever is asked for; after that a toggle only
    // picks an index, 0 being the struck-out icon.
    static const std::shared_ptr<Texture> textures[2] = {DrawMusic(false), DrawMusic(true)};
    return textures[on ? 1 : 0];
}

std::shared_ptr<Texture> Sound(bool on) {
    static const std::shared_ptr<Texture> textures[2] = {DrawSound(false), DrawSound(true)};
    return textures[on ? 1 : 0];
}

std::shared_ptr<Texture> Login(bool signedIn) {
    static const std::shared_ptr<Texture> textures[2] = {DrawLogin(false), DrawLogin(true)};
    return textures[signedIn ? 1 : 0];
}

std::shared_ptr<Texture> User() {
    static const auto texture = [] {
        PixelCanvas c(kSize, kSize);
        c.FillCircle(64, 44, 26, kWhite);
        // Spans y 74 to 150, so the canvas edge cuts it at 128 and leaves only shoulders, 4 pixels
        // below the head.
        c.FillEllipse(64, 112, 46, 38, kWhite);
        return c.ToTexture();
    }();
    return texture;
}

std::shared_ptr<Texture> Video() {
    // A video camera with a play mark on its body, ringed in ink so it reads on any button colour.
    static const auto texture = [] {
        PixelCanvas c(kSize, kSize);
        const auto lens = [](float grow) {
            return [grow](float x, float y) {
                const float t = (124 - x) / 30;  // 0 at the wide end, 1 where it meets the body
                return std::max(
                    {x - 124 - grow, 90 - grow - x, std::abs(y - 64) - (16 + 22 * (1 - t)) - grow});
            };
        };
        // Both ink shapes must come before both white ones. The body's ink reaches x 98 while the
        // white lens starts at 90, so inking the body later would draw a dark bar across the join.
        c.FillShape(lens(6), kInk);
        c.FillRoundedRect(2, 24, 96, 80, 22, kInk);
        c.FillShape(lens(0), kWhite);
        c.FillRoundedRect(8, 30, 84, 68, 16, kWhite);
        c.FillShape(
            [](float x, float y) {
                // The play mark: a triangle pointing right, centred on the body.
                const float t = (x - 36) / 34;  // 0 at its base, 1 at its tip
                return std::max({36 - x, x - 70, std::abs(y - 64) - 19 * (1 - t)});
            },
            kInk);
        return c.ToTexture();
    }();
    return texture;
}

}  // namespace bumpfall::LobbyIcons
