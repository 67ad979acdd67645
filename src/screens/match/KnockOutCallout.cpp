/*
 * Floats a callout over the player's cat for a short time. Show writes the size, sets age to 0 and
 * lays out the first frame at once; LateUpdate then follows the cat, and Hide makes age negative,
 * which leaves LateUpdate idle. Position, pop and fade all derive from age, which counts unscaled
 * time, so slowing the game clock does not stretch the show.
 */
#include "match/KnockOutCallout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace bumpfall {

namespace {

constexpr float kPopSeconds = 0.25f;
constexpr float kFadeSeconds = 0.4f;
constexpr float kHeadHeight = 0.8f;  // world units above the centre of a cat of scale 1
constexpr float kRise = 0.6f;        // world units over the whole show
constexpr float kLowest = 0.25f;     // share of the screen's height from the bottom
constexpr float kHighest = 0.8f;

// Overshoots to 1.3 and settles on 1.
float Pop(float t) {
    if (t >= 1) {
        return 1;
    }
    constexpr float c = 2.2f;
    // u runs from -1 to 0. At t = 0 the sum is 1 - 3.2 + 2.2 = 0, and at t = 0.5 it is 1 - 0.4 +
    // 0.55 = 1.15.
    const float u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

std::string KnockOutCallout::SizeText(float scale) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(scale));
    std::string number = digits;
    // The two decimals guarantee a point, which stops the trimming before the whole digits: 1.50
    // becomes 1.5, and 10.00 becomes 10.
    while (number.back() == '0') {
        number.pop_back();
    }
    if (number.back() == '.') {
        number.pop_back();
    }
    return "SIZE \u00d7" + number;
}

void KnockOutCallout::Show(float scale) {
    if (goCallout == nullptr) {
        return;
    }
    if (txtSize != nullptr) {
        txtSize->text = SizeText(scale);
    }
    age = 0;
    goCallout->SetActive(true);
    // Places the callout right away, so it does not appear at its previous position first. It also
    // hides it again at once if the player is not active.
    LateUpdate();
}

void KnockOutCallout::Hide() {
    age = -1;
    if (goCallout != nullptr) {
        goCallout->SetActive(false);
    }
}

bool KnockOutCallout::IsShown() const {
    return goCallout != nullptr && goCallout->activeSelf();
}

void KnockOutCallout::LateUpdate() {
    if (age < 0 || goCallout == nullptr) {
        return;
    }
    Camera* camera = Camera::main();
    if (age >= kShowSeconds || player == nullptr || !player->activeInHierarchy() || camera == nullptr) {
        Hide();
        return;
    }
    const float t = age / kShowSeconds;
    const float grown = player->transform().localScale().y;
    // The head offset grows with the cat, the rise does not: at scale 1.5 the point starts 1.2
    // above the centre and ends 1.8 above it.
    const Vector3 above = player->transform().position() + Vector3(0, kHeadHeight * grown + kRise * t, 0);
    const Vector3 screen = camera->WorldToScreenPoint(above);
    // Over a grown cat the point may leave the picture: the callout stays below the HUD's counters.
    const float height = static_cast<float>(camera->pixelHeight());
    // On a picture 1000 pixels high, y stays between 250 and 800; x is not limited.
    const float y = std::clamp(screen.y, height * kLowest, height * kHighest);
    goCallout->transform().SetPosition(Vector3(screen.x, y, 0));
    const float pop = Pop(age / kPopSeconds);
    goCallout->transform().SetLocalScale(Vector3(pop, pop, 1));
    if (canvasGroup != nullptr) {
        // The quotient starts at 3.25 and is capped at 1, so fading begins 0.9 seconds in; at 1.1
        // seconds the alpha is 0.5.
        canvasGroup->alpha = std::fmin(1.0f, (kShowSeconds - age) / kFadeSeconds);
    }
    age += Time::unscaledDeltaTime();
}

}  // namespace bumpfall
