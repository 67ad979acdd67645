#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace bumpfall {

class Graphic;

// A plain button: tints its target graphic while pressed and runs onClick on a primary click.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    bool interactable = true;
    UiEvent<> onClick;
    Graphic* targetGraphic = nullptr;  // none: the graphic on the button's own object
    Color normalColor = Color::white;
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, and no canvas group above locks it.
    bool IsInteractable() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

private:
    void Tint();

    bool pressed = false;
};

}  // namespace bumpfall
