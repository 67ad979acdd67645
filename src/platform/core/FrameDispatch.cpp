/*
 * Keeps the components grouped by type and derives from those groups the four flat lists that Run
 * walks. The groups are the lasting record, and the hook lists are thrown away and refilled when
 * the dirty flag is set. Add leaves that flag alone, since a component is listed only once it has
 * started.
 */
#include "platform/core/FrameDispatch.h"

#include <algorithm>

namespace bumpfall {

void FrameDispatch::Add(Component& component) {
    // Type orders may arrive with gaps: order 5 with three groups present grows the table to six
    // and leaves 3 and 4 empty.
    if (component.typeOrder >= byType.size()) {
        byType.resize(component.typeOrder + 1);
    }
    byType[component.typeOrder].push_back(&component);
}

void FrameDispatch::Purge() {
    for (auto& members : byType) {
        std::erase_if(members, [](const Component* c) { return c->dying; });
    }
    // The hook lists still point at the dropped components, so they have to be refilled before the
    // next walk.
    dirty = true;
}

void FrameDispatch::RebuildIfDirty() {
    if (!dirty) {
        return;
    }
    dirty = false;
    fixedUpdate.clear();
    update.clear();
    lateUpdate.clear();
    onGUI.clear();
    for (const auto& members : byType) {
        for (Component* c : members) {
            if (!c->isActiveAndEnabled() || !c->started) {
                continue;
            }
            if (c->hooks & kHookFixedUpdate) {
                fixedUpdate.push_back(c);
            }
            if (c->hooks & kHookUpdate) {
                update.push_back(c);
            }
            if (c->hooks & kHookLateUpdate) {
                lateUpdate.push_back(c);
            }
            if (c->hooks & kHookOnGUI) {
                onGUI.push_back(c);
            }
        }
    }
}

namespace {

template <class Call>
void Walk(const std::vector<Component*>& list, Call call) {
    for (Component* c : list) {
        // Checked again at each turn, because a hook called earlier in this walk may have disabled
        // the component. One enabled during the walk waits for a later Run.
        if (c->isActiveAndEnabled()) {
            call(*c);
        }
    }
}

}  // namespace

void FrameDispatch::Run(std::uint8_t hook) {
    RebuildIfDirty();
    // The lists are not modified during the walk: changes only set `dirty`.
    switch (hook) {
        case kHookFixedUpdate:
            Walk(fixedUpdate, [](Component& c) { c.FixedUpdate(); });
            break;
        case kHookUpdate:
            Walk(update, [](Component& c) { c.Update(); });
            break;
        case kHookLateUpdate:
            Walk(lateUpdate, [](Component& c) { c.LateUpdate(); });
            break;
        default:
            Walk(onGUI, [](Component& c) { c.OnGUI(); });
            break;
    }
}

}  // namespace bumpfall
