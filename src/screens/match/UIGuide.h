#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class GameObject;
class SceneController;
class UIManager;

// The first-play tutorial overlay: tap to start running, charge and use the skill, then a final panel
// whose button starts the first real match. Shown by the match flow when the tutorial is set up.
class UIGuide : public Component {
public:
    static constexpr float kCompletePanelDelay = 3;  // seconds after the skill is used
    static constexpr float kCompletePanelGrow = 1;   // seconds the final panel takes to grow in

    SceneController* sceneController = nullptr;
    UIManager* uiManager = nullptr;
    GameObject* goStep1 = nullptr;
    GameObject* goStep2 = nullptr;
    GameObject* goCompleteGuide = nullptr;
    AnimatedButton* btnPlayNow = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The skill was used in the tutorial.
    void CompleteStep2();

private:
    void FinishGuide();

    bool isOpenStep2 = false;
    // The frame the overlay was shown in: a press applied in it began before the hint was on screen
    // (the click on PLAY that opened the tutorial).
    int shownFrame = -1;
};

}  // namespace bumpfall
