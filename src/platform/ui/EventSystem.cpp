/*
 * Each call to Process first refreshes the record of which objects are shown and since when, then
 * takes the samples one by one, in order. A sample updates its pointer's state, is hit tested, and
 * goes to Move, Down or Up. These look up the hierarchy from the hit for a handler and keep the
 * chosen objects in the pointer's state, so that later samples reach the element that took the
 * press even when the pointer has left it. ForgetVanished has to run first, because it clears
 * those kept references once their objects are no longer shown.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {
namespace {

// The enabled components of an object that handle H.
template <class H>
bool Handles(const GameObject& object) {
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (dynamic_cast<H*>(&c) && c.isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor that handles H.
template <class H>
GameObject* HandlerOf(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (Handles<H>(t->gameObject())) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

// Calls `call` on every enabled H of the object (the handlers may deactivate it meanwhile).
template <class H, class F>
void Send(GameObject* object, F call) {
    if (!object) {
        return;
    }
    // The handlers are gathered before any is called, so a call that changes the component list
    // cannot disturb the loop. One disabled by an earlier handler in the list is still called.
    std::vector<H*> handlers;
    for (int i = 0; i < object->componentCount(); ++i) {
        Component& c = object->GetComponentAt(i);
        if (auto* h = dynamic_cast<H*>(&c); h && c.isActiveAndEnabled()) {
            handlers.push_back(h);
        }
    }
    for (H* h : handlers) {
        call(*h);
    }
}

bool InsideMasks(const GameObject& object, Vector2 point) {
    // Starts at the parent, so a mask does not clip its own object. Nested masks must all contain
    // the point.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (const RectMask* mask = g.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
            const RectTransform* r = g.GetComponent<RectTransform>();
            if (r && !r->ContainsScreenPoint(point)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

GameObject* EventSystem::Raycast(Vector2 point, const std::vector<Graphic*>& graphics) const {
    // The last drawn is in front, hence the reverse walk. The first graphic that passes is the hit
    // even if nothing handles it, so a plain panel shields what lies behind it.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) {
            continue;
        }
        GameObject& object = g->gameObject();
        if (!g->rectTransform().ContainsScreenPoint(point) || !InsideMasks(object, point) ||
            !CanvasGroup::On(object).blocksRaycasts) {
            continue;
        }
        return &object;
    }
    return nullptr;
}

PointerEventData& EventSystem::Pointer(int id, PointerButton button) {
    for (PointerEventData& p : pointers) {
        if (p.pointerId == id) {
            return p;
        }
    }
    PointerEventData p;
    p.pointerId = id;
    p.button = button;
    pointers.push_back(p);
    return pointers.back();
}

void EventSystem::ForgetVanished(const std::vector<Graphic*>& graphics) {
    const float now = Time::unscaledTime();
    // After the swap the old times are in previouslyShown and shownSince is rebuilt from nothing.
    // An object absent for one call loses its time and counts as new when it returns.
    previouslyShown.swap(shownSince);
    shownSince.clear();
    for (const Graphic* g : graphics) {
        for (const Transform* t = &g->transform(); t; t = t->parent()) {
            const GameObject* object = &t->gameObject();
            const auto before = previouslyShown.find(object);
            // The emplace fails when another graphic's walk has already recorded this object. Its
            // ancestors were recorded in that same walk, so this one can stop.
            if (!shownSince.emplace(object, before != previouslyShown.end() ? before->second : now).second) {
                break;
            }
        }
    }
    const auto keep = [this](GameObject*& object) {
        // Only the address is looked up, never the object behind it, since that may have been
        // destroyed.
        if (object && !shownSince.contains(object)) {
            object = nullptr;
        }
    };
    for (PointerEventData& p : pointers) {
        keep(p.pointerEnter);
        keep(p.pointerPress);
        keep(p.rawPointerPress);
        keep(p.pointerDrag);
    }
}

bool EventSystem::Settled(const GameObject* object) const {
    const auto since = shownSince.find(object);
    // With settleTime 0.15, an object shown at 10.00 is not settled at 10.10 but is at 10.20. A
    // null object is never in the map, so it gives false.
    return since != shownSince.end() && Time::unscaledTime() - since->second >= settleTime;
}

void EventSystem::Process(const std::vector<PointerSample>& events, const std::vector<Graphic*>& graphics) {
    ForgetVanished(graphics);
    for (const PointerSample& e : events) {
        PointerEventData& p = Pointer(e.pointerId, e.button);
        p.delta = e.position - p.position;
        p.position = e.position;
        GameObject* hit = Raycast(e.position, graphics);
        switch (e.phase) {
            case PointerPhase::Down:
                // Enter is sent before down, so a finger that lands without a preceding move still
                // enters the element first.
                Move(p, hit);
                Down(p, hit);
                break;
            case PointerPhase::Move:
                Move(p, hit);
                break;
            case PointerPhase::Up:
                Up(p, hit);
                // A lifted finger leaves; the mouse stays where it is.
                if (e.pointerId >= 0) {
                    Move(p, nullptr);
                }
                break;
        }
    }
}

void EventSystem::Move(PointerEventData& p, GameObject* hit) {
    GameObject* enter = HandlerOf<PointerEnterHandler>(hit);
    GameObject* exitTarget = p.pointerEnter;
    if (enter != exitTarget) {
        // Exit goes only to the object that was entered; it is not passed on to an ancestor when
        // that object has no exit handler.
        if (exitTarget && HandlerOf<PointerExitHandler>(exitTarget) == exitTarget) {
            Send<PointerExitHandler>(exitTarget, [&p](PointerExitHandler& h) { h.OnPointerExit(p); });
        }
        p.pointerEnter = enter;
        Send<PointerEnterHandler>(enter, [&p](PointerEnterHandler& h) { h.OnPointerEnter(p); });
    }
    if (!p.pressed) {
        return;
    }
    // Measured in a straight line from the press point: from (100, 100) to (106, 108) is exactly
    // 10 and counts with the default threshold. Coming back afterwards does not restore the click.
    const bool travelled = (p.position - p.pressPosition).magnitude() >= dragThreshold;
    if (travelled) {
        p.eligibleForClick = false;  // a press that travels is a drag, whether or not anything takes it
    }
    if (!p.pointerDrag) {
        return;
    }
    if (!p.dragging && travelled) {
        p.dragging = true;
        Send<BeginDragHandler>(p.pointerDrag, [&p](BeginDragHandler& h) { h.OnBeginDrag(p); });
        // A drag that another element takes (a list scrolled from one of its buttons) cancels the press.
        if (p.pointerPress && p.pointerPress != p.pointerDrag) {
            // The pressed element gets its up event here, and clearing pointerPress keeps Up from
            // sending it a second one.
            Send<PointerUpHandler>(p.pointerPress, [&p](PointerUpHandler& h) { h.OnPointerUp(p); });
            p.pointerPress = nullptr;
        }
        p.eligibleForClick = false;
    }
    if (p.dragging) {
        Send<DragHandler>(p.pointerDrag, [&p](DragHandler& h) { h.OnDrag(p); });
    }
}

void EventSystem::Down(PointerEventData& p, GameObject* hit) {
    p.pressed = true;
    p.pressPosition = p.position;
    p.rawPointerPress = hit;
    p.dragging = false;
    GameObject* press = HandlerOf<PointerDownHandler>(hit);
    if (press) {
        Send<PointerDownHandler>(press, [&p](PointerDownHandler& h) { h.OnPointerDown(p); });
    } else {
        // The click handler is sought only when nothing from the hit upward handles down. An
        // ancestor that handles down therefore takes the press ahead of a nearer element that
        // handles only clicks, and Up then finds a different click target and sends no click.
        press = HandlerOf<PointerClickHandler>(hit);
    }
    p.pointerPress = press;
    p.eligibleForClick = Settled(press);
    p.pointerDrag = HandlerOf<DragHandler>(hit);
}

void EventSystem::Up(PointerEventData& p, GameObject* hit) {
    if (!p.pressed) {
        return;
    }
    Send<PointerUpHandler>(p.pointerPress, [&p](PointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickTarget = HandlerOf<PointerClickHandler>(hit);
    // A click needs the release to resolve to the same object as the press. Releasing over another
    // child of that object still counts.
    if (p.eligibleForClick && p.pointerPress && p.pointerPress == clickTarget) {
        Send<PointerClickHandler>(p.pointerPress, [&p](PointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (p.dragging) {
        Send<EndDragHandler>(p.pointerDrag, [&p](EndDragHandler& h) { h.OnEndDrag(p); });
    }
    // Cleared only after up, click and end drag have gone out, so those handlers still see the
    // state of the press.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
}

}  // namespace bumpfall
