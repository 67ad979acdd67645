#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;

// Fades and locks a subtree of the interface. Groups multiply down the hierarchy until one that
// ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    // buttons and fields below accept input
    bool blocksRaycasts = true;  // elements below can be hit by the pointer
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the enabled groups on the object and its ancestors do to it.
    static Effect On(const GameObject& object);
};

}  // namespace bumpfall
