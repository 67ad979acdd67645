/*
 * Hides its object timeAlive after it is enabled.
 */
#include "app/ui/AutoTurnOffItSelf.h"

#include "app/util/ToolUtils.h"
#include "platform/core/GameObject.h"

namespace bumpfall {

void AutoTurnOffItSelf::OnEnable() {
    // A hide still pending would otherwise cut the new showing short.
    if (pendingHide.valid()) {
        StopRoutine(pendingHide);
    }
    pendingHide = ToolUtils::DelayFunction(
        this,
        [this] {
            gameObject().SetActive(false);
            pendingHide = {};
        },
        timeAlive);
}

}  // namespace bumpfall
