/*
 * Each showing stops a hide still pending from an earlier one, so the full time starts again and
 * no old timer cuts it short.
 */
#include "widgets/AutoTurnOffItSelf.h"

#include "platform/core/GameObject.h"
#include "util/ToolUtils.h"

namespace bumpfall {

void AutoTurnOffItSelf::OnEnable() {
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
