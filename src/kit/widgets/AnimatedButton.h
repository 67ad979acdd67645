#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace bumpfall {

class Image;

// A button that squashes while pressed, bounces when released and fires onClick a tenth of a second after
// a primary click; the delayed call belongs to the button, so hiding it in that time cancels the click.
class AnimatedButton : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler {
public:
    bool interactable = true;
    bool isPopupAtStart = false;
    bool hasSound = true;
    float maxSize = 1.1f;
    float minSize = 0.9f;
    float duration = 0.1f;  // seconds per scale step
    UiEvent<> onClick;

    // The image on the button's own object, or null.
    Image* image() const;

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

private:
    void Bounce();
};

}  // namespace bumpfall
