#pragma once

namespace bumpfall {

class Engine;
class RenderSystem;
class UiSystem;

// Adds the tween and interface systems to the engine (after the render system, if any, so that each frame's
// window events are read before the interface handles them). With a render system the window's events feed
// Input, the interface draws into the 2D layer, and the immediate-mode overlay draws before every present.
UiSystem& InstallInterface(Engine& engine, RenderSystem* render);

}  // namespace bumpfall
