#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;
class KnockOutCallout;

// The banner over the winner during the pause before the result screen: it pops in, sways, and
// throws the winner's confetti; it hides itself when the pause is over.
class WinBanner : public Component {
public:
    static constexpr float kConfettiEvery = 1;  // seconds between throws of confetti

    GameObject* goBanner = nullptr;
    GameObject* celebration = nullptr;  // the winner's confetti effects, its children
    // Cut short when the banner comes: the winning knock-out's "+1" would sit on the banner.
    KnockOutCallout* knockOutCallout = nullptr;

    // Shows the banner for `seconds` of game time.
    void Show(float seconds);
    bool IsShown() const;

    void Update() override;

private:
    void ThrowConfetti();

    float age = -1;  // seconds shown, negative when hidden
    float showSeconds = 0;
    int thrown = 0;
};

}  // namespace bumpfall
