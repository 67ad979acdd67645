/*
 * Walks the active canvases depth first and flattens them into two lists, one of graphics for hit
 * testing and one of paint steps that also carries the mask clips. OnFrameStart rebuilds them
 * before input is processed, so pointer events meet current rectangles, and OnRender rebuilds them
 * so that changes made during the frame are drawn. The lists and the back key target are raw
 * pointers into the scene, so each layout starts them afresh and a scene unload empties them.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/BackKeyAction.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace bumpfall {
namespace {

// A child without a RectTransform adds no rectangle of its own: its children are fitted to the one
// it was given. A parent is laid out before its children, since they need its finished rectangle.
void LayoutChildren(Transform& t, const Rect& rect) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform& child = *t.GetChild(i);
        if (RectTransform* r = child.gameObject().GetComponent<RectTransform>()) {
            r->Layout(rect);
            LayoutChildren(child, r->rect());
        } else {
            LayoutChildren(child, rect);
        }
    }
}

}  // namespace

UiSystem::UiSystem() {
    // The test captures this and reads the list of the latest layout when called, so the
    // destructor has to take it out again.
    Input::Instance().SetOverInterfaceTest([this](Vector2 p) { return events.Raycast(p, drawn) != nullptr; });
}

UiSystem::~UiSystem() {
    Input::Instance().SetOverInterfaceTest(nullptr);
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::Layout() {
    drawn.clear();
    steps.clear();
    topBackKeyAction = nullptr;
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        canvas->LayoutRoot();
        LayoutChildren(canvas->transform(), canvas->rectTransform().rect());
        Collect(canvas->transform());
    }
}

// A parent is listed before its children and earlier siblings before later ones, so what comes
// later is drawn on top. An inactive object drops its whole branch.
void UiSystem::Collect(Transform& t) {
    GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) {
        return;
    }
    for (int i = 0; i < object.componentCount(); ++i) {
        if (auto* g = dynamic_cast<Graphic*>(&object.GetComponentAt(i)); g && g->isActiveAndEnabled()) {
            drawn.push_back(g);
            steps.push_back({g, false, {}});
        }
    }
    // Each later match replaces the earlier one, which leaves the topmost in drawing order.
    if (BackKeyAction* back = object.GetComponent<BackKeyAction>(); back && back->enabled()) {
        topBackKeyAction = back;
    }
    const RectMask* mask = object.GetComponent<RectMask>();
    const RectTransform* maskRect =
        mask && mask->isActiveAndEnabled() ? object.GetComponent<RectTransform>() : nullptr;
    // The clip opens after the object's own graphics were listed, so it cuts the children only.
    if (maskRect) {
        Vector3 corners[4];
        maskRect->GetWorldCorners(corners);
        // Opposite corners give the rectangle: (10, 20) and (110, 70) make x 10, y 20, width 100,
        // height 50.
        steps.push_back(
            {nullptr,
             true,
             {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y}});
    }
    for (int i = 0; i < t.childCount(); ++i) {
        Collect(*t.GetChild(i));
    }
    // The same condition as for the push, so clips stay paired when masks nest.
    if (maskRect) {
        steps.push_back({nullptr, false, {}});
    }
}

void UiSystem::Paint() {
    Canvas2D& target = canvas();
    const int screenHeight = Screen::height();
    for (const PaintStep& step : steps) {
        if (!step.graphic) {
            if (step.push) {
                // The clip is measured from the bottom of the screen and the scissor from the top:
                // on a height of 960, a clip from y 100 to 150 starts at 810.
                target.PushScissor(step.clip.x, static_cast<float>(screenHeight) - step.clip.yMax(),
                                   step.clip.width, step.clip.height);
            } else {
                target.PopScissor();
            }
            continue;
        }
        const Canvas* canvas = step.graphic->GetComponentInParent<Canvas>();
        const PaintContext context{target, CanvasGroup::On(step.graphic->gameObject()).alpha,
                                   canvas ? canvas->scaleFactor() : 1.0f, screenHeight};
        step.graphic->Paint(context);
    }
}

void UiSystem::OnFrameStart() {
    // Laid out first: drag listeners ask whether a press landed on the interface.
    Layout();
    Input& input = Input::Instance();
    input.Update();
    events.Process(input.PointerEvents(), drawn);
    if (input.GetKeyDown(Key::Escape) && topBackKeyAction != nullptr) {
        topBackKeyAction->Press();
    }
}

void UiSystem::OnRender(RenderStage stage) {
    switch (stage) {
        case RenderStage::Interface:
            if (!external) {
                own.Clear();
            }
            Layout();
            Paint();
            break;
        case RenderStage::OverlayBegin:
            Overlay::Instance().BeginFrame();
            break;
        default:
            break;
    }
}

void UiSystem::OnSceneUnloaded() {
    // The lists point into the old scene, whose objects are gone.
    drawn.clear();
    steps.clear();
    topBackKeyAction = nullptr;
    events.Reset();
}

}  // namespace bumpfall
