#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class CameraController;
class SceneController;
class Text;
class UIManager;

// The end-of-match screen: opened with the player's place and knock-outs.
class UIEndGame : public Component {
public:
    static constexpr const char* kCountGamePlayKey = "count_game_play";

    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    CameraController* cameraController = nullptr;
    Text* txtTop = nullptr;                 // the finishing place
    Text* txtKill = nullptr;                // the knock-outs
    AnimatedButton* btnNextGame = nullptr;  // continue: back to the lobby

    void Awake() override;

    // Place `top` (1 = won) with `kill` knock-outs.
    void SetActive(int top, int kill);

    bool IsOpen() const { return opened; }
    int Top() const { return lastTop; }
    int Kill() const { return lastKill; }

private:
    void RewardStep();

    bool opened = false;
    int lastTop = 0;
    int lastKill = 0;
};

}  // namespace bumpfall
