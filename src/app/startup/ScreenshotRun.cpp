/*
 * Runs a short-lived engine with its own window: the capture is requested first, then the scene is
 * built, and frames are stepped until the capture reports back or a quit is requested.
 */
#include "app/startup/ScreenshotRun.h"

#include "content/PreviewScene.h"
#include "content/items/WardrobeScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/InterfaceSetup.h"

namespace bumpfall {

int RunScreenshot(const ScreenshotRequest& request) {
    Engine engine;
    WindowDef def;
    def.width = request.width;
    def.height = request.height;
    def.gles = request.gles;
    def.vsync = false;
    RenderSystem* render = RenderSystem::Open(engine, def);
    if (render == nullptr) {
        return 1;
    }
    InstallInterface(engine, render);
    bool written = false;
    bool done = false;
    // The callback holds references to these locals, so the stepping has to stay within this
    // function. A separate done flag lets a failed capture end the loop too.
    render->CaptureAfter(request.frames, request.file, [&](bool ok) {
        written = ok;
        done = true;
    });
    if (request.scene == "wardrobe") {
        WardrobeScene::Build();
    } else {
        PreviewScene::Build(request.scene == "lobby" ? PreviewScene::View::Lobby : PreviewScene::View::Match,
                            12);
    }
    // A fixed step makes the picture the same on every run.
    while (!done && !engine.isQuitRequested()) {
        engine.StepFrame(1.0f / 60.0f);
    }
    if (written) {
        Log::Info("screenshot written to " + request.file);
    }
    // A quit before the capture leaves written false and so returns 1.
    return written ? 0 : 1;
}

}  // namespace bumpfall
