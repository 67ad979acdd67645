#include "app/ui/AutoTurnOffItSelf.h"

#include "platform/core/GameObject.h"

namespace bumpfall {

void AutoTurnOffItSelf::OnEnable() {
    if (pendingHide.valid()) {
        StopRoutine(pendingHide);
    }
    pendingHide = StartRoutine(DelayedCall(
        [this] {
            gameObject().SetActive(false);
            pendingHide = {};
        },
        timeAlive));
}

}  // namespace bumpfall
