/*
 * Drives the screen through one load at a time. Show takes the operation, forbids its scene to
 * activate and resets the clock and the fade-out flag; Update then copies the operation's progress
 * to the bar and text and decides from timeElapsed when the scene may activate and when to fade
 * out. Nothing here calls Hide after the "Hide" trigger, so the object stays active until some
 * caller does. The widgets and the animator are optional and tested for null before use.
 */
#include "startup/LoadingScreen.h"

#include <cmath>

#include "lobby/VersionCodeLocal.h"
#include "online/RemoteConfig.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bumpfall {

EngineLocal<LoadingScreen*> LoadingScreen::Instance;

void LoadingScreen::Awake() {
    // A duplicate leaves before it touches the shared pointer or marks itself persistent.
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    barFillAmount = 0;
    if (barFillImageParent != nullptr) {
        barFillImageParent->SetActive(!hideProgressBar);
    }
    if (percentLoadedText != nullptr) {
        percentLoadedText->gameObject().SetActive(!hidePercentageText);
    }
    animator = GetComponent<Animator>();
    Hide();
}

void LoadingScreen::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the surviving instance.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void LoadingScreen::Show(std::shared_ptr<AsyncOperation> loadingOperation) {
    gameObject().SetActive(true);
    currentLoadingOperation = std::move(loadingOperation);
    if (currentLoadingOperation) {
        currentLoadingOperation->allowSceneActivation = false;
    }
    SetProgress(0);
    timeElapsed = 0;
    if (animator != nullptr) {
        animator->SetTrigger("Show");
    }
    didTriggerFadeOutAnimation = false;
    if (txtVersion != nullptr) {
        txtVersion->text = std::string("V ") + kApplicationVersion;
    }
    isLoading = true;
}

void LoadingScreen::Hide() {
    gameObject().SetActive(false);
    currentLoadingOperation.reset();
    isLoading = false;
}

// For example, 0.501 gives 50.1 and shows 51%; exactly 0.5 stays at 50%.
std::string LoadingScreen::PercentText(float progress) {
    // Rounded in float, so that 0.9 (90.0000014 in float arithmetic) shows 90%, not 91%.
    const float percent = progress * 100.0f;
    return std::to_string(static_cast<int>(std::ceil(percent - 1e-4f))) + "%";
}

void LoadingScreen::SetProgress(float progress) {
    barFillAmount = progress;
    if (barFillImage != nullptr) {
        barFillImage->fillAmount = progress;
    }
    if (percentLoadedText != nullptr) {
        percentLoadedText->text = PercentText(progress);
    }
}

void LoadingScreen::Update() {
    if (!isLoading || !currentLoadingOperation) {
        return;
    }
    AsyncOperation& operation = *currentLoadingOperation;
    SetProgress(operation.progress());
    const bool fetched =
        isRemoteConfigFetched ? isRemoteConfigFetched() : RemoteConfig::GetInstance().IsFetched();
    // The flag keeps the trigger to one per Show, since the other conditions stay true on later
    // frames.
    if (operation.isDone() && !didTriggerFadeOutAnimation &&
        (timeElapsed >= kMaxTimeToWaitConfig || fetched)) {
        if (animator != nullptr) {
            animator->SetTrigger("Hide");
        }
        didTriggerFadeOutAnimation = true;
        return;
    }
    timeElapsed += Time::deltaTime();
    if (timeElapsed >= MIN_TIME_TO_SHOW) {
        operation.allowSceneActivation = true;
    }
}

}  // namespace bumpfall
