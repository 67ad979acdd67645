#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentHooks.h"

namespace bumpfall {

// Flat per-hook lists of the components to call each frame. Components join when they are created
// (only if they override a per-frame hook); the per-hook lists are rebuilt between phases, and only
// after the set of live components changed, so a steady frame allocates nothing.
// Order within a phase: grouped by component type (in the order types were first attached), then
// in creation order.
class FrameDispatch {
public:
    void Add(Component& component);
    void MarkDirty() { dirty = true; }
    // Drops the components marked dying (about to be freed).
    void Purge();
    void RebuildIfDirty();
    // Calls the hook on every listed component that is still live at its turn.
    void Run(std::uint8_t hook);

private:
    std::vector<std::vector<Component*>> byType;  // index: the type's order
    std::vector<Component*> fixedUpdate;
    std::vector<Component*> update;
    std::vector<Component*> lateUpdate;
    std::vector<Component*> onGUI;
    bool dirty = false;
};

}  // namespace bumpfall
