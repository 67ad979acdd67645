/*
 * Subscribes to Input's drags while enabled and passes only their Move phase to onDrag; Update
 * polls the held keys and builds such a move itself.
 */
#include "platform/input/DragReport.h"

namespace bumpfall {

void DragReport::OnEnable() {
    listener = Input::Instance().AddDragListener([this](const DragGesture& g) {
        if (g.phase == DragPhase::Move && onDrag) {
            onDrag(g);
        }
    });
}

void DragReport::OnDisable() {
    Input::Instance().RemoveDragListener(listener);
    listener = -1;
}

void DragReport::Update() {
    const Vector2 heading = Input::Instance().KeyHeading();
    if ((heading.x != 0 || heading.y != 0) && onDrag) {
        // Right and Up held together give position (100, 100), as the heading is not normalised.
        onDrag({kKeyboardPointerId, DragPhase::Move, {0, 0}, heading * 100, {0, 0}});
    }
}

}  // namespace bumpfall
