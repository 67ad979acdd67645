#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/InterfaceSetup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MainScene.h"

namespace bumpfall::test {

// The game in a real window from its start-up scene on, driven by real mouse events. Close and Open
// again play a restart of the program.
class GameWindow {
public:
    // Game time per frame; tests that play long stretches may take longer frames.
    float frame = 1.0f / 60;
    // The data directory each new engine uses, its preference store opened there, as the program
    // does with --data-dir; none when empty.
    std::filesystem::path dataDirectory;

    // A new engine and window, with the game's scenes, on the start-up scene; false without a window.
    bool Open() {
        engine = std::make_unique<Engine>();
        if (!dataDirectory.empty()) {
            DataDirectory::Set(dataDirectory);
            PlayerPrefs::Open(dataDirectory);
        }
        WindowDef def;
        def.vsync = false;
        render = RenderSystem::Open(*engine, def);
        if (render == nullptr) {
            return false;
        }
        InstallInterface(*engine, render);
        RegisterGameScenes();
        SceneManager::LoadScene(kStartupSceneIndex);
        return true;
    }

    void Close() {
        engine.reset();
        render = nullptr;
    }

    // Plays frames until `done` holds; false after `seconds` of game time without it.
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
            if (done()) {
                return true;
            }
            engine->StepFrame(frame);
        }
        return done();
    }
    void Frames(float seconds) {
        FramesUntil([] { return false; }, seconds);
    }

    // Clicks the centre of an element through the window's event queue (window pixels, y down).
    void Click(Component& element) {
        Vector3 corners[4];
        element.GetComponent<RectTransform>()->GetWorldCorners(corners);
        const int x = static_cast<int>((corners[0].x + corners[2].x) / 2);
        const int y = Screen::height() - static_cast<int>((corners[0].y + corners[2].y) / 2);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&e);
            engine->StepFrame(frame);
        }
    }

    // Writes the window to `name`.png in BUMPFALL_SCREENSHOT_DIR, or in `fallback`.
    void Screenshot(const std::filesystem::path& fallback, const std::string& name) {
        const char* dir = std::getenv("BUMPFALL_SCREENSHOT_DIR");
        const std::filesystem::path path =
            (dir != nullptr ? std::filesystem::path(dir) : fallback) / (name + ".png");
        bool done = false;
        render->CaptureAfter(1, path.string(), [&](bool) { done = true; });
        FramesUntil([&] { return done; }, 1);
    }

    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
};

}  // namespace bumpfall::test
