/*
 * Passes each frame's scaled and unscaled time to the tween engine, and empties it on destruction.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/Time.h"
#include "platform/tween/TweenEngine.h"

namespace bumpfall {

TweenSystem::~TweenSystem() {
    TweenEngine::Instance().KillAll();
}

void TweenSystem::OnBeforeLateUpdate() {
    TweenEngine::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

}  // namespace bumpfall
