/*
 * Adds the tween and interface systems to an engine and, given a render system, hooks window
 * events, the 2D canvas and the overlay up to it.
 */
#include "platform/ui/InterfaceSetup.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiSystem.h"

namespace bumpfall {

UiSystem& InstallInterface(Engine& engine, RenderSystem* render) {
    engine.AddSystem<TweenSystem>();
    UiSystem& ui = engine.AddSystem<UiSystem>();
    if (render) {
        ui.SetCanvas(&render->Canvas());
        render->window().AddEventListener([](const SDL_Event& e) { Input::Instance().HandleSdlEvent(e); });
        // Captured by value, since the hook runs after this function has returned.
        const bool gles = render->window().IsGles();
        render->AddPresentHook([gles] {
            Overlay& overlay = Overlay::Instance();
            // Until a first label exists Render isn't called, so no ImGui context is created.
            if (!overlay.Labels().empty()) {
                overlay.Render(Screen::width(), Screen::height(), gles, Time::unscaledDeltaTime());
            }
        });
    }
    return ui;
}

}  // namespace bumpfall
