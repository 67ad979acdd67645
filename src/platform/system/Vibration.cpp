/*
 * Plays a rumble on a haptic device when one is open and otherwise logs the request. Open and
 * Close manage a device shared by the whole process, while the request count belongs to each
 * engine. Vibrate counts first, so the count does not depend on the hardware.
 */
#include "platform/system/Vibration.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"

namespace bumpfall {
namespace {

// One haptic device per process, opened and used by the windowed engine on the main thread.
struct HapticState {
    SDL_Haptic* haptic = nullptr;
    // Tracked apart from the device, because the subsystem can be open with no usable device
    // found.
    bool subsystemOpen = false;
};

EngineLocal<int> requests{0};

HapticState& State() {
    static HapticState state;
    return state;
}

// The first device that can rumble, ready to; null when there is none.
SDL_Haptic* OpenRumble() {
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic == nullptr) {
            continue;
        }
        // Supporting rumble is not enough: SDL needs the rumble effect initialised before it can
        // be played.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            return haptic;
        }
        SDL_HapticClose(haptic);
    }
    return nullptr;
}

}  // namespace

bool Vibration::Open() {
    HapticState& state = State();
    // A repeated call keeps the device already open.
    if (state.haptic != nullptr) {
        return true;
    }
    if (!state.subsystemOpen) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Log::Info(std::string("Vibration: no haptics (") + SDL_GetError() +
                      "), requests are only logged");
            return false;
        }
        state.subsystemOpen = true;
    }
    // After a search that found nothing, a later Open looks again without initialising the
    // subsystem twice.
    state.haptic = OpenRumble();
    if (state.haptic == nullptr) {
        Log::Info("Vibration: no haptic device, requests are only logged");
        return false;
    }
    Log::Info(std::string("Vibration: ") + SDL_HapticName(SDL_HapticIndex(state.haptic)));
    return true;
}

void Vibration::Close() {
    HapticState& state = State();
    // The device is closed before its subsystem shuts down. Clearing both fields makes a second
    // Close harmless and lets Open start afresh.
    if (state.haptic != nullptr) {
        SDL_HapticClose(state.haptic);
        state.haptic = nullptr;
    }
    if (state.subsystemOpen) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        state.subsystemOpen = false;
    }
}

void Vibration::Vibrate() {
    ++requests.get();
    HapticState& state = State();
    // A failed playback falls through to the log, just as a missing device does.
    if (state.haptic != nullptr && SDL_HapticRumblePlay(state.haptic, kStrength, kMilliseconds) == 0) {
        return;
    }
    Log::Info("Vibration: vibrate " + std::to_string(kMilliseconds) + " ms");
}

int Vibration::requestCount() {
    return requests;
}

void Vibration::ResetRecord() {
    requests = 0;
}

}  // namespace bumpfall
