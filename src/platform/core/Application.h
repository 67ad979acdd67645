#pragma once

#include <functional>

namespace bumpfall {

// Facts about how the program runs, one set per engine.
class Application {
public:
    Application() = delete;

    // Running inside the development environment (`bumpfall --dev`) rather than on a device.
    static bool isEditor();
    static void SetEditor(bool value);

    // The app is in the background: its window minimised or without focus, or the system sent it away.
    static bool isPaused();
    // Called by the window layer; the listeners hear of changes only. Main thread.
    static void SetPaused(bool paused);
    // Calls `listener` with the new state on each change; returns an id for RemovePauseListener.
    static int AddPauseListener(std::function<void(bool isPaused)> listener);
    static void RemovePauseListener(int id);
};

}  // namespace bumpfall
