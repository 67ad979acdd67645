#include "platform/render/ParticleAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PixelCanvas.h"

namespace bumpfall {

std::shared_ptr<Texture> BuildParticleAtlas() {
    constexpr int kCell = 64;
    PixelCanvas canvas(kCell * 2, kCell * 2, Color(1, 1, 1, 0));
    const float c = kCell * 0.5f;
    // Glow: a soft round falloff.
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            float d =
                std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) / (c - 1);
            float a = std::clamp(1 - d, 0.0f, 1.0f);
            canvas.SetPixel(x, y, Color(1, 1, 1, a * a));
        }
    }
    // Star: five points with a bright core.
    canvas.FillStar(kCell + c, c + 2, c - 3, c * 0.45f, 5, Color(1, 1, 1, 1));
    // Puff: overlapping soft circles, a cartoon smoke ball.
    const float puffs[][3] = {{0, 4, 20},    {-12, -4, 14}, {12, -5, 15},
                              {-2, -12, 14}, {14, 8, 11},   {-14, 9, 11}};
    for (const auto& p : puffs) {
        canvas.FillCircle(c + p[0], kCell + c + p[1], p[2], Color(1, 1, 1, 1));
    }
    // Confetti: a small rounded card.
    canvas.FillRoundedRect(kCell + c - 18, kCell + c - 11, 36, 22, 5, Color(1, 1, 1, 1));
    return canvas.ToTexture(false, true);
}

}  // namespace bumpfall
