/*
 * Runs the in-match HUD: two counters, and a skill button whose meter fills with time.
 * CountTimeToActiveSkill adds frame time and sets the full flag, then passes the fill to
 * UpdateTimeActiveSkill, which also switches the button's look. ActiveSkill, reached by touch or
 * by the space key, spends the charge. In the tutorial it also reports the use to UIGuide.
 */
#include "match/UIGamePlay.h"

#include <cstdio>

#include "audio/AudioController.h"
#include "lobby/CoinUI.h"
#include "lobby/UIManager.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "match/UIGuide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "util/ToolUtils.h"

namespace bumpfall {

void UIGamePlay::Awake() {
    ToolUtils::AddTriggersEvents(btnSkill, EventTriggerType::PointerDown,
                                 [this](PointerEventData&) { ActiveSkill(); });
}

void UIGamePlay::OnEnable() {
    if (uiManager != nullptr && uiManager->coinUI != nullptr) {
        uiManager->coinUI->gameObject().SetActive(false);
    }
    // A charge starts from empty each time the HUD is enabled, so the wait does not carry over
    // from before it was hidden.
    waitTimeSkillActive = 0;
    const bool guide = sceneController != nullptr && sceneController->isGuide;
    const float factor = sceneController != nullptr && sceneController->playerInfor != nullptr
                             ? sceneController->playerInfor->reloadPowerTimeFactor
                             : 1;
    // The player's factor scales the wait: at 0.8 it is 8 seconds in a match and 4 in the
    // tutorial. Without a scene or a player the factor is 1.
    maxTimeWaitActiveSkill = factor * (guide ? 5 : 10);
    Log::Info("UIGamePlay maxTimeWaitActiveSkill " + std::to_string(maxTimeWaitActiveSkill));
    SetActive(true);
}

void UIGamePlay::Update() {
    if (Input::Instance().GetKeyDown(Key::Space)) {
        ActiveSkill();
    }
}

// In the tutorial goContainer stays hidden even when the HUD is on, while the joystick follows
// isActive alone.
void UIGamePlay::SetActive(bool isActive) {
    const bool guide = sceneController != nullptr && sceneController->isGuide;
    if (goContainer != nullptr) {
        goContainer->SetActive(isActive && !guide);
    }
    if (uiManager != nullptr && uiManager->joystickCanvas != nullptr) {
        uiManager->joystickCanvas->SetActive(isActive);
    }
    gameObject().SetActive(isActive);
}

void UIGamePlay::UpdateCountKill(int number) {
    if (txtKill != nullptr) {
        txtKill->text = std::to_string(number);
    }
}

void UIGamePlay::UpdateAlive(int num) {
    if (txtAlive != nullptr) {
        txtAlive->text = std::to_string(num);
    }
}

void UIGamePlay::CountTimeToActiveSkill() {
    waitTimeSkillActive += Time::deltaTime();
    // Compared before the clamp below, which keeps the fill at 1 or less. With a wait of 10, 4
    // seconds give a fill of 0.4, and 10.2 is cut back to 10 and gives 1.
    isFullPowerSkill = maxTimeWaitActiveSkill <= waitTimeSkillActive;
    if (isFullPowerSkill) {
        waitTimeSkillActive = maxTimeWaitActiveSkill;
    }
    UpdateTimeActiveSkill(waitTimeSkillActive / maxTimeWaitActiveSkill);
}

void UIGamePlay::UpdateTimeActiveSkill(float amount) {
    ActivePower(isFullPowerSkill);
    if (imgSkillFill != nullptr) {
        imgSkillFill->fillAmount = amount;
    }
}

void UIGamePlay::ActivePower(bool isActive) {
    if (goPowerActive != nullptr) {
        goPowerActive->SetActive(isActive);
    }
    if (goPowerNotActive != nullptr) {
        goPowerNotActive->SetActive(!isActive);
    }
}

void UIGamePlay::ActiveSkill() {
    const bool isPlay = sceneController != nullptr && sceneController->isPlay;
    char line[64];
    std::snprintf(line, sizeof line, "isFullPowerSkill: %s -sceneController.isPlay- %s",
                  isFullPowerSkill ? "True" : "False", isPlay ? "True" : "False");
    Log::Info(line);
    // isPlay is false without a scene controller, so the lines below can use sceneController
    // unchecked.
    if (!isFullPowerSkill || !isPlay) {
        return;
    }
    sceneController->playerInfor->SkillActive();
    waitTimeSkillActive = 0;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::SkillActive);
    }
    if (sceneController->isGuide && uiManager != nullptr && uiManager->uiGuide != nullptr) {
        uiManager->uiGuide->CompleteStep2();
    }
}

}  // namespace bumpfall
