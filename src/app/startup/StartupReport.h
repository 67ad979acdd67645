#pragma once

#include "platform/core/SceneLoader.h"

namespace bumpfall {

// The start-up timings of `bumpfall --startup-report`, in milliseconds of real time: process start
// (the static initialisation of the game) to the first drawn frame, and the build of the main scene
// (its builder and the Awake/OnEnable of what it built). The start-up scene's own waits are not
// counted. Prints one line each and their sum when the main scene has been built.
class StartupReport {
public:
    StartupReport() = delete;

    // Adds the probe that notes the first frame; it lives for the whole run.
    static void Install();
    // The main scene's builder, timed.
    static SceneBuilder TimeMainScene(SceneBuilder build);
};

}  // namespace bumpfall
