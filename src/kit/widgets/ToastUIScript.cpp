/*
 * Routes static calls to a single persistent instance, which fills in the text, shows the holder
 * and starts a routine to hide it. The routine runs on this object and not on the holder, so
 * switching the holder off does not cancel it.
 */
#include "widgets/ToastUIScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "util/ToolUtils.h"

namespace bumpfall {

void ToastUIScript::Awake() {
    if (Instance && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void ToastUIScript::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the pointer to the live instance.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ToastUIScript::ShowToast(const std::string& sToast) {
    if (Instance) {
        Instance->Show(sToast);
    }
}

void ToastUIScript::ShowToast(const std::string& sToast, float timeDelay) {
    if (ToastUIScript* live = Instance) {
        // The text is captured by value because the caller's string may be gone by the time the
        // call runs.
        ToolUtils::DelayFunction(
            live, [sToast] { ShowToast(sToast); }, timeDelay);
    }
}

void ToastUIScript::Show(const std::string& sToast) {
    if (!goHolder || !txtContent) {
        return;
    }
    goHolder->SetActive(false);
    txtContent->text = sToast;
    // Measured after the new text is set, so the glow fits this message and not the last one.
    if (rectImageGlow) {
        rectImageGlow->sizeDelta = {txtContent->preferredWidth() + 500, txtContent->preferredHeight() + 150};
    }
    Log::Info("ToastUI: " + sToast);
    goHolder->SetActive(true);
    // Without this, a toast shown 2 seconds after another would vanish after 0.5 seconds.
    StopRoutine(pendingHide);
    pendingHide = StartRoutine(HideLater());
}

Routine ToastUIScript::HideLater() {
    co_await WaitForSecondsRealtime(kShowSeconds);
    goHolder->SetActive(false);
}

}  // namespace bumpfall
