#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Rect.h"
#include "platform/render/Canvas2D.h"
#include "platform/ui/EventSystem.h"

namespace bumpfall {

class BackKeyAction;
class Graphic;
class Transform;

// The interface in the frame loop. At the start of each frame it applies the queued input, lays out the
// canvases and sends pointer events; at the interface stage it lays them out again and draws them into the
// 2D layer (its own when no renderer gave one, so headless runs draw too); around the components' OnGUI
// it opens and closes the immediate-mode overlay. The back key goes to the topmost shown screen that
// answers it (BackKeyAction).
class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;

    // The renderer's 2D layer; null draws into the system's own, cleared every frame.
    void SetCanvas(Canvas2D* target) { external = target; }
    Canvas2D& canvas() { return external ? *external : own; }
    EventSystem& eventSystem() { return events; }

    // Lays out every canvas and lists the drawable elements in drawing order.
    void Layout();
    const std::vector<Graphic*>& graphics() const { return drawn; }

    void OnFrameStart() override;
    void OnRender(RenderStage stage) override;
    void OnSceneUnloaded() override;

    // The running engine's interface system, or null.
    static UiSystem* Current();

private:
    struct PaintStep {
        Graphic* graphic = nullptr;  // null: a mask's clip rectangle opens (push) or closes
        bool push = false;
        Rect clip;
    };
    void Collect(Transform& t);
    void Paint();

    Canvas2D own;
    Canvas2D* external = nullptr;
    EventSystem events;
    std::vector<Graphic*> drawn;
    std::vector<PaintStep> steps;
    BackKeyAction* topBackKeyAction = nullptr;  // of the last layout, in drawing order
};

}  // namespace bumpfall
