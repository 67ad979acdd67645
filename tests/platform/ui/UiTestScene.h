#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace bumpfall::testing_ui {

// An engine with the interface and tween systems and one canvas on a 540x960 screen (reference
// 1080x1920: half a pixel per canvas unit), its elements taking taps as soon as they are shown.
struct UiTestScene {
    UiTestScene() {
        Screen::SetSize(540, 960);
        Screen::ClearSafeArea();
        // Elements built in a test take taps at once; the settle time has a test of its own.
        engine.AddSystem<UiSystem>().eventSystem().settleTime = 0;
        engine.AddSystem<TweenSystem>();
        root = engine.CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
    }

    // A panel image under parent (the canvas by default) with anchors at one point.
    GameObject* Panel(const std::string& name, Vector2 anchor, Vector2 size, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateGameObject(name);
        go->transform().SetParent(&(parent ? parent : root)->transform(), false);
        go->AddComponent<RectTransform>()->Place(anchor, size);
        go->AddComponent<Image>();
        return go;
    }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(dt);
        }
    }
    // A press and release at a screen point (pixels, y up), each in its own frame.
    void Tap(Vector2 at, PointerButton button = PointerButton::Left) {
        const int id =
            button == PointerButton::Left ? kMousePointerId : kMousePointerId - static_cast<int>(button);
        Input::Instance().InjectPointer({id, button, PointerPhase::Down, at});
        Frames(1);
        Input::Instance().InjectPointer({id, button, PointerPhase::Up, at});
        Frames(1);
    }

    Engine engine;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace bumpfall::testing_ui
