#include "platform/render/GlApi.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/core/Log.h"

namespace bumpfall::gl {
namespace {
// Process-wide: one window and GL context per process, made and used on the main thread by the
// windowed engine; headless engines never load or call these.
Api api;
unsigned liveContext = 0;
unsigned contextCount = 0;
}  // namespace

bool Load() {
    bool ok = true;
    liveContext = ++contextCount;
#define BUMPFALL_GL_LOAD(type, name)                                          \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));     \
    if (api.name == nullptr) {                                                \
        Log::Error(std::string("render: missing GL entry point gl") + #name); \
        ok = false;                                                           \
    }
    BUMPFALL_GL_FUNCTIONS(BUMPFALL_GL_LOAD)
#undef BUMPFALL_GL_LOAD
#define BUMPFALL_GL_LOAD_OPTIONAL(type, name) \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));
    BUMPFALL_GL_OPTIONAL_FUNCTIONS(BUMPFALL_GL_LOAD_OPTIONAL)
#undef BUMPFALL_GL_LOAD_OPTIONAL
    return ok;
}

const Api& Get() {
    return api;
}

unsigned ContextId() {
    return liveContext;
}

void ContextDestroyed() {
    liveContext = 0;
}

}  // namespace bumpfall::gl
