#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class GameObject;
class InputField;
class Popup;
class UIManager;

// Renames the player: the first change is free, every later one costs a rewarded ad.
class ChangeNameDialog : public Component {
public:
    UIManager* uiManager = nullptr;
    Popup* popup = nullptr;
    InputField* inputFieldName = nullptr;
    AnimatedButton* btnChangeName = nullptr;
    GameObject* goNotifyFeeChangeName = nullptr;  // shown while the free rename is left
    GameObject* goImageVideo = nullptr;           // shown when a rename costs an ad
    bool isChangedName = false;                   // the free rename has been used

    // Renames to the field's text: at once the first time, for an ad afterwards. Nothing for an
    // empty text or the current name.
    void PressChangeName();
    void ChangeName(const std::string& name);

    void Awake() override;
    void OnEnable() override;
};

}  // namespace bumpfall
