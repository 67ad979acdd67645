#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace bumpfall {

struct WindowDef {
    std::string title = "Bumpfall";
    int width = 540;  // portrait by default; any size works
    int height = 960;
    bool gles = false;  // OpenGL ES 3.0 context, as on phones, instead of desktop GL 3.3 core
    bool resizable = true;
    bool vsync = true;
    std::string programCacheDir;  // where linked shader programs are kept between runs; empty: none
};

// The SDL window and its GL context. Only one exists at a time.
class Window {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    // Opens the window and makes its context current; null (with a logged reason) on failure.
    static std::unique_ptr<Window> Create(const WindowDef& def);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue, hands every event to the listeners; false once the user asked to quit.
    bool PollEvents();
    void AddEventListener(EventListener listener);
    void SwapBuffers();

    // Size of the drawable surface in pixels (may differ from the window size on high-DPI screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool IsGles() const { return gles; }

private:
    Window() = default;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = false;
    std::vector<EventListener> listeners;
};

}  // namespace bumpfall
