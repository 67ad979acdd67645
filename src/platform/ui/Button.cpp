/*
 * Follows the primary pointer to tint a graphic and invoke onClick. The pressed flag affects only
 * the colour; a click depends on IsInteractable alone.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace bumpfall {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::On(gameObject()).interactable;
}

void Button::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Button::Update() {
    // Refreshed every frame, because a canvas group can lock or unlock the button without
    // notifying it.
    Tint();
}

void Button::OnDisable() {
    // Keeps a button hidden in mid-press from reappearing in its pressed colour.
    pressed = false;
}

void Button::Tint() {
    if (!targetGraphic) {
        return;
    }
    targetGraphic->tintColor = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
}

void Button::OnPointerDown(PointerEventData& data) {
    if (data.isPrimary()) {
        pressed = true;
        Tint();
    }
}

void Button::OnPointerUp(PointerEventData& data) {
    if (data.isPrimary()) {
        pressed = false;
        Tint();
    }
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.isPrimary() && IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace bumpfall
