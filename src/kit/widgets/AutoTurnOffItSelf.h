#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

// Hides its object timeAlive seconds of game time after each showing.
class AutoTurnOffItSelf : public Component {
public:
    float timeAlive = 5;

    void OnEnable() override;

private:
    RoutineHandle pendingHide;
};

}  // namespace bumpfall
