#pragma once

#include "platform/core/SceneLoader.h"

namespace bumpfall {

class RenderSystem;

// The start-up timings of `bumpfall --startup-report`, in milliseconds of real time: process start
// (the static initialisation of the game) to the first frame handed to the display (drawn, when
// there is no window), and the build of the main scene (its builder and the Awake/OnEnable of what
// it built). The start-up scene's own waits are not counted. When the main scene has been built it
// prints one line each, their sum, and then the pieces of work noted before the first frame was
// out (window and GL context, shader programs, the start-up scene, the first frame itself).
class StartupReport {
public:
    StartupReport() = delete;

    // Adds the probe that notes the first frame; it lives for the whole run. `window` may be null.
    static void Install(RenderSystem* window);
    // The main scene's builder, timed.
    static SceneBuilder TimeMainScene(SceneBuilder build);
};

}  // namespace bumpfall
