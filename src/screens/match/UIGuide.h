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
    static constexpr float kFellHintSeconds = 3;     // the word after a fall stays this long

    SceneController* sceneController = nullptr;
    UIManager* uiManager = nullptr;
    GameObject* goStep1 = nullptr;
    GameObject* goStep2 = nullptr;
    GameObject* goCompleteGuide = nullptr;
    GameObject* goCompleteDim = nullptr;  // the backdrop behind the final panel, shown as it starts growing
    AnimatedButton* btnPlayNow = nullptr;
    GameObject* goFellHint = nullptr;  // after a fall: back at the start, and how to keep on the island

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // The skill was used in the tutorial.
    void CompleteStep2();
    // The fighter went off the island. A fall after the dash and before the final panel undoes the
    // dash's step: the final panel waits for a dash that ends on the island.
    void OnPlayerFell();
    // The dash's step is done and the final panel is on its way.
    bool IsCompletePending() const { return isCompletePending; }

private:
    void FinishGuide();

    bool isOpenStep2 = false;
    bool isPowerLogged = false;
    int completeCall = 0;  // the final panel's delayed call counts only while this is unchanged
    bool isCompletePending = false;
    float fellHintLeft = 0;      // seconds
    bool isStep2Paused = false;  // the dash's hint waits behind the word after a fall
    // The frame the overlay was shown in: a press applied in it began before the hint was on screen
    // (the click on PLAY that opened the tutorial).
    int shownFrame = -1;
};

}  // namespace bumpfall
