#pragma once

#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

namespace bumpfall {

class Canvas;
class GameObject;
class Graphic;

// Turns pointer input into interface events: hit tests front to back over the canvases (the highest
// sortingOrder first, later-drawn elements before earlier ones) and sends down, up, click, enter, exit
// and drag events to the handlers. One pointer state per pointer id. A press clicks only what had been
// shown for settleTime when the press began: a tap meant for a screen that has just gone, or one landing
// as an element pops up under the finger, presses nothing new.
class EventSystem {
public:
    // Screen pixels the pointer must travel, button held, before a drag begins (and a click is off).
    float dragThreshold = 10;
    // Seconds of real time an element must have been shown before a press on it can click it.
    float settleTime = 0.15f;

    // Handles this frame's pointer events; `graphics` is every drawable element in drawing order.
    void Process(const std::vector<PointerSample>& events, const std::vector<Graphic*>& graphics);
    // The frontmost element hit at a screen point, or null.
    GameObject* Raycast(Vector2 point, const std::vector<Graphic*>& graphics) const;
    // Forgets every pointer (scene changes); objects referred to may be gone.
    void Reset() {
        pointers.clear();
        shownSince.clear();
    }

private:
    PointerEventData& Pointer(int id, PointerButton button);
    void Move(PointerEventData& p, GameObject* hit);
    void Down(PointerEventData& p, GameObject* hit);
    void Up(PointerEventData& p, GameObject* hit);

    // Notes when each shown object appeared; drops references to objects that are no longer shown
    // (hidden or destroyed).
    void ForgetVanished(const std::vector<Graphic*>& graphics);
    bool Settled(const GameObject* object) const;

    std::vector<PointerEventData> pointers;
    std::unordered_map<const GameObject*, float> shownSince;  // real time each shown object appeared
    std::unordered_map<const GameObject*, float> previouslyShown;
};

}  // namespace bumpfall
