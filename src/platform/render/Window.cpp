/*
 * Opens the SDL window with its GL context, then serves events and buffer swaps until it is
 * destroyed. Create brings up SDL video, the context attributes, the window, the context and the
 * GL functions in that order, because each step builds on the ones before. The destructor takes
 * them down in reverse. In between, PollEvents turns background and focus events into the
 * application's pause state and passes every event on to the listeners.
 */
#include "platform/render/Window.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <optional>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/StartupPhases.h"
#include "platform/render/GlApi.h"

namespace bumpfall {
namespace {

// Call this straight after the failing SDL call, since SDL_GetError reports the latest error
// message.
void ReportFailure(const char* what) {
    Log::Error(std::string("render: ") + what + ": " + SDL_GetError());
}

// Mesa allocates and frees large blocks every frame; when glibc hands them back to the system at
// once, the next frame faults fresh pages in and runs up to twice as slow.
void KeepFreedHeap() {
    // Free memory at the top of the heap goes back to the system only beyond 256 MiB.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
}

// True when the event sends the app to the background, false when it brings it back, none otherwise.
std::optional<bool> PauseChange(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                // Losing focus pauses as well, even while the window stays visible.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return false;
                default:
                    // Other window events, such as a move or a resize, leave the pause state as it
                    // is.
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDef& def) {
    KeepFreedHeap();
    StartupPhases::Scope timing("window and GL context");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportFailure("no video");
        return nullptr;
    }
    // Attributes are global to SDL and would otherwise carry over from an earlier window. They are
    // read when the window and context are created, so all of them are set before that.
    SDL_GL_ResetAttributes();
    if (def.gles) {
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // Owned from here on, so the early returns below release the window, the context and the video
    // subsystem through the destructor.
    std::unique_ptr<Window> result(new Window());
    result->gles = def.gles;
    result->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      def.width, def.height, flags);
    if (result->window == nullptr) {
        ReportFailure("cannot open a window");
        return nullptr;
    }
    result->context = SDL_GL_CreateContext(result->window);
    if (result->context == nullptr) {
        ReportFailure(def.gles ? "cannot create an OpenGL ES 3.0 context"
                               : "cannot create an OpenGL 3.3 context");
        return nullptr;
    }
    SDL_GL_MakeCurrent(result->window, result->context);
    // The interval applies to the current context, hence the order. The result is ignored: a
    // driver that refuses vsync does not stop the start.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    if (!gl::Load()) {
        return nullptr;
    }
    Log::Info(std::string("render: ") + reinterpret_cast<const char*>(gl::Get().GetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(gl::Get().GetString(GL_RENDERER)));
    return result;
}

Window::~Window() {
    // Either pointer can be null here, when Create gave up halfway.
    if (context != nullptr) {
        gl::ContextDestroyed();
        SDL_GL_DeleteContext(context);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PollEvents() {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            // Draining goes on after a quit, so listeners still get the events queued behind it.
            running = false;
        }
        // The pause state is set before the listeners hear of the event.
        if (const std::optional<bool> paused = PauseChange(event)) {
            Application::SetPaused(*paused);
        }
        for (const EventListener& listener : listeners) {
            listener(event);
        }
    }
    return running;
}

// Listeners run in the order they were added. Do not add one from inside a listener: push_back may
// reallocate the vector that PollEvents is walking.
void Window::AddEventListener(EventListener listener) {
    listeners.push_back(std::move(listener));
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window);
}

int Window::DrawableWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return h;
}

}  // namespace bumpfall
