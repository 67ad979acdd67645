#pragma once

namespace bumpfall {

class Engine;
class RenderSystem;

// Opens the game's window (an OpenGL ES context when gles) with the interface on it; null, and the
// game goes on without a window, when there is no display or no usable GL.
RenderSystem* OpenGameWindow(Engine& engine, bool gles);

// Runs frames in real time at 60 per second until the window is closed, or for `frames` frames when
// positive.
void RunGameWindow(Engine& engine, int frames);

}  // namespace bumpfall
