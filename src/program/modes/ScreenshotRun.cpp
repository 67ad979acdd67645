/*
 * Runs one scene in a window without a player and turns the outcome of a frame capture into an
 * exit code. The window comes first, then the interface, the scene and the scripted touches; after
 * that the loop steps frames until the capture callback reports or a quit is requested. The
 * optional player report is taken from the state the last step left.
 */
#include "modes/ScreenshotRun.h"

#include <cstdio>

#include "items/WardrobeScene.h"
#include "match/Infomation.h"
#include "match/PlayerBot.h"
#include "match/SceneController.h"
#include "modes/GameWindow.h"
#include "modes/PlayerReport.h"
#include "modes/ScriptedInput.h"
#include "modes/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/InterfaceSetup.h"
#include "scenes/MainScene.h"

namespace bumpfall {

int RunScreenshot(Engine& engine, const ScreenshotRequest& request) {
    // Seeded before the scene is built, so that random draws made while building it repeat as
    // well.
    if (request.seed) {
        Random::InitState(*request.seed);
    }
    WindowDef def;
    def.width = request.width;
    def.height = request.height;
    def.gles = request.gles;
    def.vsync = false;
    def.programCacheDir = ProgramCacheDirectory();
    RenderSystem* render = RenderSystem::Open(engine, def);
    if (render == nullptr) {
        return 1;
    }
    InstallInterface(engine, render);
    if (request.scene == "wardrobe") {
        WardrobeScene::Build();
    } else {
        RegisterGameScenes();
        // Any scene name other than "wardrobe" and "match" opens the lobby. The bot below is added
        // in either case, while the wardrobe ignores `bots` and `enemies`.
        SceneController* scene = OpenMainScene(engine, request.scene == "match", request.enemies);
        if (scene == nullptr) {
            return 1;
        }
        if (request.bots) {
            scene->playerInfor->gameObject().AddComponent<PlayerBot>();
        }
        // OpenMainScene has already stepped one frame by now, so the noted start is the position
        // after that frame.
        NotePlayerStart();
    }
    if (!request.scriptInput.empty() && !ScriptedInput::Attach(request.scriptInput)) {
        return 1;
    }
    bool written = false;
    bool done = false;
    // `done` ends the loop whether or not the file was written; `written` alone decides the exit
    // code. A quit before the capture leaves it false, and the run returns 1.
    render->CaptureAfter(request.frames, request.file, [&](bool ok) {
        written = ok;
        done = true;
    });
    // A fixed step makes the picture the same on every run.
    while (!done && !engine.isQuitRequested()) {
        engine.StepFrame(1.0f / 60.0f);
    }
    if (written) {
        Log::Info("screenshot written to " + request.file);
    }
    if (request.playerReport) {
        std::printf("%s\n", PlayerReport().c_str());
        std::fflush(stdout);
    }
    return written ? 0 : 1;
}

}  // namespace bumpfall
