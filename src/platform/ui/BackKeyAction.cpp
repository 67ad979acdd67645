/*
 * Turns a back key press into a click on the assigned button, if that is active in the hierarchy.
 */
#include "platform/ui/BackKeyAction.h"

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"

namespace bumpfall {

void BackKeyAction::Press() {
    if (button == nullptr || !button->activeInHierarchy()) {
        return;
    }
    for (int i = 0; i < button->componentCount(); ++i) {
        Component& component = button->GetComponentAt(i);
        // The first enabled click handler in component order gets the click, and the search ends
        // there.
        if (auto* clickable = dynamic_cast<PointerClickHandler*>(&component);
            clickable && component.enabled()) {
            PointerEventData data;
            data.pointerPress = button;
            data.rawPointerPress = button;
            clickable->OnPointerClick(data);
            return;
        }
    }
}

}  // namespace bumpfall
