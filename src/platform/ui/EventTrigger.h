/*
 * Each handler method passes its own event type to Fire, which runs the callbacks of the entries
 * registered for that type. An event without a matching entry does nothing here, yet the component
 * still counts as its handler.
 */
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace bumpfall {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
};

// Runs callbacks for chosen pointer events of its object. It takes every pointer event type, so the
// events stop here rather than reaching an ancestor.
class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    // Several entries may share an eventID; they run in list order.
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    void OnPointerEnter(PointerEventData& data) override { Fire(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Fire(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }
    void OnBeginDrag(PointerEventData& data) override { Fire(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Fire(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Fire(EventTriggerType::EndDrag, data); }

private:
    // Runs a copy of each callback, because one that adds entries can make the vector reallocate
    // and destroy the stored callback while it runs. The size is read again on each pass, so an
    // entry added for the same type runs within the same event.
    void Fire(EventTriggerType type, PointerEventData& data);
};

}  // namespace bumpfall
