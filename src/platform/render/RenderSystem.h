#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace bumpfall {

class Engine;
class GameObject;
class RenderTarget;
class Texture;

// Where a snapshot looks from.
struct SnapshotCamera {
    Vector3 eye;
    Vector3 target;
    float fieldOfView = 30;  // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 100;
};

// The window's side of the frame loop: polls its events at frame start, draws the scene's enabled
// renderers, blob shadows and particles through the main camera (with the main light and this
// system's sky settings), then the 2D layer that other systems filled, and presents.
//
// 2D quads may be added to Canvas() at any time of the frame before the overlay stage; the 3D
// scene is queued at RenderStage::World and everything is drawn at RenderStage::OverlayBegin.
// Systems that draw over that (the immediate-mode overlay) register a present hook: it runs at
// RenderStage::OverlayEnd just before the buffers swap.
class RenderSystem : public EngineSystem {
public:
    RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;

    // Opens the window, builds the renderer and adds the system to the engine; null when there is
    // no display or the GL context cannot be made (the reason is logged).
    static RenderSystem* Open(Engine& engine, const WindowDef& def);

    // Sky, ambient light and fog; the scene's builder sets them.
    RenderEnvironment environment;

    Window& window() { return *windowPart; }
    Canvas2D& Canvas() { return rendererPart->Canvas(); }
    const FrameStats& Stats() const { return lastStats; }
    // Null when the window was opened without a program cache directory.
    const ProgramCache* programCache() const { return rendererPart->Cache(); }
    void AddPresentHook(std::function<void()> hook) { presentHooks.push_back(std::move(hook)); }
    // Runs right after the buffers swap: the frame has been handed to the display.
    void AddPresentedHook(std::function<void()> hook) { presentedHooks.push_back(std::move(hook)); }
    // Writes the frame drawn after `frames` more frames to a PNG at `path`, then calls done(ok).
    void CaptureAfter(int frames, std::string path, std::function<void(bool ok)> done);

    // Draws the active mesh renderers of `subject` and its descendants, nothing else, on a
    // transparent background into `into` (at its size, straight alpha); false when the offscreen
    // target cannot be made. Rendered at twice the size and averaged down for smooth edges. Call
    // it outside the render stages (from a component's update, say).
    bool Snapshot(const GameObject& subject, const SnapshotCamera& camera, const RenderEnvironment& light,
                  Texture& into);

    void OnFrameStart() override;
    void OnRender(RenderStage stage) override;

    // The last drawn frame, RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels() const { return rendererPart->ReadPixels(); }
    void WaitForGpu() const { rendererPart->Finish(); }

private:
    void BeginScene();

    std::unique_ptr<Window> windowPart;
    std::unique_ptr<Renderer> rendererPart;
    std::vector<std::function<void()>> presentHooks;
    std::vector<std::function<void()>> presentedHooks;
    std::unique_ptr<RenderTarget> snapshotTarget;
    FrameStats lastStats;
    int captureCountdown = -1;
    std::string capturePath;
    std::function<void(bool)> captureDone;
};

}  // namespace bumpfall
