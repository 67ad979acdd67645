#include "platform/ui/EventTrigger.h"

namespace bumpfall {

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
    // By index: a callback may add entries.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID == type) {
            UiEvent<PointerEventData&> callback = triggers[i].callback;
            callback.Invoke(data);
        }
    }
}

}  // namespace bumpfall
