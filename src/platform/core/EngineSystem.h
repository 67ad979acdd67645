#pragma once

namespace bumpfall {

enum class RenderStage {
    World,         // 3D scene through the cameras
    Interface,     // canvases
    OverlayBegin,  // the immediate-mode overlay opens; components' OnGUI follow
    OverlayEnd,    // the overlay closes and the frame is presented
};

// A platform subsystem plugged into the frame loop (input, physics, rendering, audio). The
// engine owns the systems, calls them in the order they were added, and destroys them after
// every object, so components may use their system until their own OnDestroy.
//
// One frame: OnFrameStart -> per fixed step { FixedUpdate of components, OnFixedStep }
// -> Update -> routines -> OnBeforeLateUpdate -> LateUpdate -> OnAfterLateUpdate
// -> end-of-frame destruction -> OnRender(World, Interface, OverlayBegin), OnGUI,
// OnRender(OverlayEnd) -> scene loads.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Start of the frame: poll input and window events.
    virtual void OnFrameStart() {}
    // After the components' FixedUpdate of this step: advance the simulation by `fixedDeltaTime`
    // seconds and deliver its contact and trigger events.
    virtual void OnFixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void OnBeforeLateUpdate() {}
    virtual void OnAfterLateUpdate() {}
    virtual void OnRender(RenderStage stage) { (void)stage; }
    // After a scene load destroyed the old scene's objects, before the new scene is built.
    virtual void OnSceneUnloaded() {}
};

}  // namespace bumpfall
