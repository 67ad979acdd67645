/*
 * Slot numbers are shared by the whole process, while each engine keeps its own objects, indexed
 * by slot for lookup and listed by age for teardown.
 */
#include "platform/core/EngineServices.h"

#include <atomic>

namespace bumpfall {

std::size_t EngineServices::NextSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void EngineServices::Adopt(Made made) {
    if (made.slot >= slots.size()) {
        slots.resize(made.slot + 1, nullptr);
    }
    slots[made.slot] = made.object;
    order.push_back(made);
}

void EngineServices::Clear() {
    while (!order.empty()) {
        const Made last = order.back();
        order.pop_back();
        // Emptied before the destructor runs, so a destructor asking for this service gets a new
        // one, which the loop then destroys too.
        slots[last.slot] = nullptr;
        last.destroy(last.object);
    }
}

}  // namespace bumpfall
