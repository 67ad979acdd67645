/*
 * Opens the window, puts the interface on it and paces the frames in real time. The interface is
 * installed only once a renderer exists; without one the caller gets null and must not expect a
 * window.
 */
#include "modes/GameWindow.h"

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/InterfaceSetup.h"

namespace bumpfall {

std::string ProgramCacheDirectory() {
    return (DataDirectory::Get() / "shaders").string();
}

RenderSystem* OpenGameWindow(Engine& engine, bool gles, int width, int height) {
    WindowDef def;
    def.gles = gles;
    def.width = width;
    def.height = height;
    def.programCacheDir = ProgramCacheDirectory();
    RenderSystem* render = RenderSystem::Open(engine, def);
    if (render == nullptr) {
        Log::Warning("no window: the game runs without a display");
        return nullptr;
    }
    InstallInterface(engine, render);
    return render;
}

void RunGameWindow(Engine& engine, int frames) {
    using Clock = std::chrono::steady_clock;
    // Converted to the clock's own ticks so that it can be added to a time point.
    const auto budget =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    Clock::time_point last = Clock::now();
    for (int frame = 0; !engine.isQuitRequested() && (frames <= 0 || frame < frames); ++frame) {
        Clock::time_point start = Clock::now();
        // The step is the time from one frame's start to the next, sleep included; the first is
        // close to 0.
        engine.StepFrame(std::chrono::duration<float>(start - last).count());
        last = start;
        // A frame that took 25 ms does not sleep, and the next step is simply longer.
        std::this_thread::sleep_until(start + budget);
    }
}

}  // namespace bumpfall
