#pragma once

#include "platform/core/EngineSystem.h"

namespace bumpfall {

// Ticks TweenEngine::Instance() once per frame, after the routines and before LateUpdate, on game time
// and real time. Removing the system (the engine's end) kills every tween, whose callbacks may refer
// to the engine's objects.
class TweenSystem : public EngineSystem {
public:
    ~TweenSystem() override;
    void OnBeforeLateUpdate() override;
};

}  // namespace bumpfall
