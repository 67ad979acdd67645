#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace bumpfall {

// The start-up scene's director: sets the log switch, starts remote configuration, and after a
// short pause loads the main scene in the background behind the loading screen.
class StartupSceneManager : public Component {
public:
    static constexpr int kMainSceneIndex = 1;
    static constexpr float kDelayLoadMainScene = 0.2f;  // seconds of game time

    // Whether the log stays on in a device build; the development environment keeps it on.
    bool isEnableLog = true;

    void Start() override;

private:
    Routine LoadMainScene();
};

}  // namespace bumpfall
