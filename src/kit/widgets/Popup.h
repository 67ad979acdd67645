#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace bumpfall {

class GameObject;
class Image;

// The opening and closing of a dialog: its dimming background fades in whenever the dialog is shown, and
// _Close() plays the "Close" state of the dialog's animator before hiding it half a second of real time
// later (or hides it at once without a close animation).
class Popup : public Component {
public:
    GameObject* objectWillDisable = nullptr;  // normally the dialog itself; none: the popup's own object
    Image* imgBg = nullptr;
    bool isHasCloseAnimation = false;
    float alphaMax = 0.2f;  // replaced at creation by the background's opacity in the scene

    static constexpr float timeOpenPopup = 0.55f;    // seconds of real time
    static constexpr float timeDisablePopup = 0.5f;  // seconds of real time

    void _Close();

    void Awake() override;
    void OnEnable() override;

private:
    void Fade(float from, float to);
    Routine HideLater();
    GameObject& Target() const;
};

}  // namespace bumpfall
