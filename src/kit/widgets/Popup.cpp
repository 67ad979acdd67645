/*
 * Fades the background on opening and closing, and hides the target after a wait when there is a
 * close animation. Fades and that wait ignore the game's time scale, so a dialog also works while
 * the game is paused.
 */
#include "widgets/Popup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

namespace bumpfall {

void Popup::Awake() {
    if (imgBg) {
        // Must be read before the first OnEnable, whose fade sets this alpha to 0.
        alphaMax = imgBg->color.a;
    }
}

void Popup::OnEnable() {
    if (imgBg) {
        Fade(0, alphaMax);
    }
}

GameObject& Popup::Target() const {
    return objectWillDisable ? *objectWillDisable : gameObject();
}

void Popup::Fade(float from, float to) {
    // Ends a fade still running, so that opening and closing in quick succession do not both drive
    // the alpha.
    TweenEngine::Instance().Kill(imgBg);
    imgBg->color.a = from;
    TweenFade(*imgBg, to, timeOpenPopup).SetEase(Ease::Linear).SetIgnoreTimeScale();
}

void Popup::_Close() {
    if (!isHasCloseAnimation) {
        Target().SetActive(false);
        return;
    }
    if (Animator* animator = GetComponent<Animator>(); animator && animator->IsInState(0, "Open")) {
        animator->Play("Close");
    }
    StartRoutine(HideLater());
    if (imgBg) {
        Fade(alphaMax, 0);
    }
}

Routine Popup::HideLater() {
    co_await WaitForSecondsRealtime(timeDisablePopup);
    Target().SetActive(false);
}

}  // namespace bumpfall
