/*
 * Folds the enabled groups from the object up to the root into one result: alphas 0.5 and 0.8 give
 * 0.4, and a single false flag wins.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace bumpfall {

CanvasGroup::Effect CanvasGroup::On(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) {
            continue;
        }
        effect.alpha *= group->alpha;
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        // The stopping group's own values are already in the result; only those above it are left
        // out.
        if (group->ignoreParentGroups) {
            break;
        }
    }
    return effect;
}

}  // namespace bumpfall
