/*
 * Keeps a list of tween targets on a game object and kills their tweens, without completing them,
 * when the component is destroyed.
 */
#include "platform/tween/TweenGuard.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"

namespace bumpfall {

TweenGuard::~TweenGuard() {
    for (const void* target : targets) {
        TweenEngine::Instance().Kill(target);
    }
}

void TweenGuard::Protect(GameObject& object, const void* target) {
    TweenGuard* guard = object.GetComponent<TweenGuard>();
    if (!guard) {
        guard = object.AddComponent<TweenGuard>();
    }
    // Repeated calls for one target keep a single entry.
    if (guard && std::find(guard->targets.begin(), guard->targets.end(), target) == guard->targets.end()) {
        guard->targets.push_back(target);
    }
}

}  // namespace bumpfall
