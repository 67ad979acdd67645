#pragma once

#include <unordered_set>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

namespace bumpfall {

class Canvas;
class GameObject;
class Graphic;

// Turns pointer input into interface events: hit tests front to back over the canvases (the highest
// sortingOrder first, later-drawn elements before earlier ones) and sends down, up, click, enter, exit
// and drag events to the handlers. One pointer state per pointer id.
class EventSystem {
public:
    // Screen pixels the pointer must travel, button held, before a drag begins (and a click is off).
    float dragThreshold = 10;

    // Handles this frame's pointer events; `graphics` is every drawable element in drawing order.
    void Process(const std::vector<PointerSample>& events, const std::vector<Graphic*>& graphics);
    // The frontmost element hit at a screen point, or null.
    GameObject* Raycast(Vector2 point, const std::vector<Graphic*>& graphics) const;
    // Forgets every pointer (scene changes); objects referred to may be gone.
    void Reset() { pointers.clear(); }

private:
    PointerEventData& Pointer(int id, PointerButton button);
    void Move(PointerEventData& p, GameObject* hit);
    void Down(PointerEventData& p, GameObject* hit);
    void Up(PointerEventData& p, GameObject* hit);

    // Drops references to objects that are no longer shown (hidden or destroyed).
    void ForgetVanished(const std::vector<Graphic*>& graphics);

    std::vector<PointerEventData> pointers;
    std::unordered_set<const GameObject*> shown;
};

}  // namespace bumpfall
