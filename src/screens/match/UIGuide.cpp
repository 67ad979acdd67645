/*
 * Drives the tutorial's steps from what the player does. Update watches for the first press, which
 * frees the fighter and starts play, and for the HUD's ready look, which brings up the skill hint.
 * UIGamePlay calls CompleteStep2 when the skill is used, and that schedules the final panel. A
 * fall reported through OnPlayerFell can cancel the panel and puts its own hint in front of the
 * skill hint.
 */
#include "match/UIGuide.h"

#include "analytics/GameEventTracker.h"
#include "lobby/UIManager.h"
#include "match/SceneController.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/tween/TransformTweens.h"
#include "util/ToolUtils.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {

namespace {

// A kinematic body is not moved by forces, so the fighter can't be pushed about until this clears
// the flag.
void ReleasePlayer(SceneController& scene) {
    if (scene.playerRigid != nullptr) {
        scene.playerRigid->isKinematic = false;
    }
}

}  // namespace

void UIGuide::Awake() {
    if (btnPlayNow != nullptr) {
        btnPlayNow->onClick.AddListener([this] { FinishGuide(); });
    }
}

void UIGuide::OnEnable() {
    shownFrame = Time::frameCount();
}

void UIGuide::Update() {
    const UIGamePlay* hud = uiManager != nullptr ? uiManager->uiGamePlay : nullptr;
    // isOpenStep2 lets the skill hint open once per charge step. OnPlayerFell clears it when the
    // step has to be done again.
    if (hud != nullptr && hud->goPowerActive != nullptr && hud->goPowerActive->activeSelf() && !isOpenStep2) {
        if (goFellHint != nullptr && goFellHint->activeSelf()) {
            isStep2Paused = true;  // shown when the word after the fall goes
        } else if (goStep2 != nullptr) {
            goStep2->SetActive(true);
        }
        isOpenStep2 = true;
    }
    // Runs after the check above, so a skill that becomes ready in the frame the fall hint ends is
    // still shown at once.
    if (goFellHint != nullptr && goFellHint->activeSelf()) {
        fellHintLeft -= Time::deltaTime();
        if (fellHintLeft <= 0) {
            goFellHint->SetActive(false);
            if (isStep2Paused && goStep2 != nullptr) {
                goStep2->SetActive(true);
            }
            isStep2Paused = false;
        }
    }
    // Any press that begins after the hint is shown counts, also one that goes on to steer.
    const bool freshPress = Input::Instance().GetPointerDown() && Time::frameCount() > shownFrame;
    if (freshPress && goStep1 != nullptr && goStep1->activeSelf()) {
        goStep1->SetActive(false);
        if (sceneController != nullptr) {
            ReleasePlayer(*sceneController);
            sceneController->isPlay = true;
        }
        GameEventTracker::LogGameGuide(GUIDE_STATUS::MOVED);
    }
}

void UIGuide::CompleteStep2() {
    if (goStep2 != nullptr) {
        goStep2->SetActive(false);
    }
    isStep2Paused = false;
    if (sceneController != nullptr) {
        ReleasePlayer(*sceneController);
    }
    // The step can be repeated after a fall, but its event is logged once.
    if (!isPowerLogged) {
        GameEventTracker::LogGameGuide(GUIDE_STATUS::POWER);
        isPowerLogged = true;
    }
    isCompletePending = true;
    // Each call takes a new number, and the delayed function acts if that number is still the
    // latest. After a dash numbered 1 and a fall that raises the counter to 2, the first call
    // finds 1 != 2 and does nothing.
    const int call = ++completeCall;
    ToolUtils::DelayFunction(
        this,
        [this, call] {
            if (call != completeCall) {
                return;
            }
            isCompletePending = false;
            if (uiManager != nullptr && uiManager->joystickCanvas != nullptr) {
                uiManager->joystickCanvas->SetActive(false);
            }
            if (goCompleteDim != nullptr) {
                goCompleteDim->SetActive(true);
            }
            if (goCompleteGuide == nullptr) {
                return;
            }
            Transform& panel = goCompleteGuide->transform();
            // Scaled to zero before it is activated, so the panel does not flash at full size
            // before the tween grows it.
            panel.SetLocalScale(Vector3(0, 0, 0));
            goCompleteGuide->SetActive(true);
            TweenScale(panel, 1.0f, kCompletePanelGrow).SetEase(Ease::OutExpo);
        },
        kCompletePanelDelay);
}

void UIGuide::OnPlayerFell() {
    if (isCompletePending) {
        ++completeCall;
        isCompletePending = false;
        isOpenStep2 = false;  // opens again once the skill has charged again
    }
    // Once the final panel is up the tutorial is done, so a later fall shows no hint over it.
    if (goCompleteGuide != nullptr && goCompleteGuide->activeSelf()) {
        return;
    }
    if (goFellHint != nullptr) {
        goFellHint->SetActive(true);
        fellHintLeft = kFellHintSeconds;
        // The skill hint makes room for the fall hint, and Update brings it back when fellHintLeft
        // runs out.
        if (goStep2 != nullptr && goStep2->activeSelf()) {
            goStep2->SetActive(false);
            isStep2Paused = true;
        }
    }
}

void UIGuide::FinishGuide() {
    GameEventTracker::LogGameGuide(GUIDE_STATUS::FINISH);
    SceneController::isPlayWith4Player = true;
    // A failed write is logged and not passed on, so the scene still reloads into the match.
    try {
        PlayerPrefs::SetString(SceneController::kGuideKey, "guided");
    } catch (const PlayerPrefsException& error) {
        Log::Warning(std::string("UIGuide: tutorial end not stored: ") + error.what());
    }
    if (sceneController != nullptr) {
        sceneController->ReloadScene();
    }
}

}  // namespace bumpfall
