#pragma once

#include <string>

namespace bumpfall {

class Engine;
class RenderSystem;

// Where the game keeps its linked shader programs between runs: in the data directory.
std::string ProgramCacheDirectory();

// Opens the game's window of width × height pixels (an OpenGL ES context when gles) with the
// interface on it; null, and the game goes on without a window, when there is no display or no
// usable GL.
RenderSystem* OpenGameWindow(Engine& engine, bool gles, int width, int height);

// Runs frames in real time at 60 per second until the window is closed, or for `frames` frames when
// positive.
void RunGameWindow(Engine& engine, int frames);

}  // namespace bumpfall
