#pragma once

#include "platform/input/Input.h"
#include "platform/math/Vector2.h"

namespace bumpfall {

class GameObject;

// What a pointer event handler learns about the pointer. Positions in screen pixels, y up.
struct PointerEventData {
    int pointerId = kMousePointerId;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;                          // since the previous event of this pointer
    GameObject* pointerEnter = nullptr;     // the handler of enter/exit the pointer is over
    GameObject* pointerPress = nullptr;     // what took the press (down, or else click, handler)
    GameObject* rawPointerPress = nullptr;  // the element hit by the press
    GameObject* pointerDrag = nullptr;      // the drag handler of the press
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
    // A touch, or the left mouse button.
    bool isPrimary() const { return button == PointerButton::Left; }
};

// Components receive pointer events by deriving from these. An event goes to the first object, from the
// element under the pointer up through its ancestors, that has an enabled component handling it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Released over the element that took the press, without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
// Begin drag comes once the pointer has moved past the drag threshold with the button held.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace bumpfall
