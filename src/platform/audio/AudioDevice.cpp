#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/MixerChannels.h"
#include "platform/core/Log.h"

namespace bumpfall {

namespace {

struct DeviceState {
    bool open = false;
    int generation = 0;
    bool failureLogged = false;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

void ReportFailure(const std::string& reason) {
    DeviceState& state = State();
    if (state.failureLogged) {
        return;
    }
    state.failureLogged = true;
    Log::Warning("Audio: no audio device (" + reason + "), running silent");
}

}  // namespace

bool AudioDevice::Open(const AudioDeviceDef& def) {
    DeviceState& state = State();
    if (state.open) {
        return true;
    }
    if (def.driver.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, def.driver.c_str(), SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportFailure(SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(def.frequency, MIX_DEFAULT_FORMAT, 2, def.chunkSamples) != 0) {
        ReportFailure(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(0);
    state.open = true;
    ++state.generation;
    MixerChannels::Reset();
    return true;
}

void AudioDevice::Close() {
    DeviceState& state = State();
    if (!state.open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.open = false;
    MixerChannels::Reset();
}

bool AudioDevice::IsOpen() {
    return State().open;
}

int AudioDevice::Generation() {
    return State().generation;
}

}  // namespace bumpfall
