#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#include "platform/audio/MixerChannels.h"
#include "platform/core/Log.h"

namespace bumpfall {

namespace {

// Process-wide: one audio device per process, opened by the windowed engine on the main thread;
// headless engines never open it.
struct DeviceState {
    bool open = false;
    int generation = 0;
    bool failureLogged = false;
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text) only
    // for threads it made.
    SDL_Thread* opener = nullptr;
    AudioDeviceDef openerDef;
    std::atomic<bool> openerDone{false};
    std::string openerError;  // written by the opener before openerDone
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

// Hints are set on the main thread only: SDL reads them without a lock.
void SetDriverHint(const AudioDeviceDef& def) {
    if (def.driver.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, def.driver.c_str(), SDL_HINT_OVERRIDE);
    }
}

// The slow part of opening, safe off the main thread; the failure's reason, or empty.
std::string OpenOutput(const AudioDeviceDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return SDL_GetError();
    }
    if (Mix_OpenAudio(def.frequency, MIX_DEFAULT_FORMAT, 2, def.chunkSamples) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    return {};
}

// Main thread, after OpenOutput.
bool CompleteOpen(const std::string& error) {
    if (!error.empty()) {
        ReportFailure(error);
        return false;
    }
    DeviceState& state = State();
    Mix_AllocateChannels(0);
    state.open = true;
    ++state.generation;
    MixerChannels::Reset();
    return true;
}

// Main thread: waits for a background open and completes it.
void JoinOpener() {
    DeviceState& state = State();
    if (state.opener != nullptr) {
        SDL_WaitThread(state.opener, nullptr);
        state.opener = nullptr;
        state.openerDone = false;
        CompleteOpen(state.openerError);
    }
}

}  // namespace

bool AudioDevice::Open(const AudioDeviceDef& def) {
    JoinOpener();
    if (State().open) {
        return true;
    }
    SetDriverHint(def);
    return CompleteOpen(OpenOutput(def));
}

void AudioDevice::OpenInBackground(const AudioDeviceDef& def) {
    DeviceState& state = State();
    if (state.open || state.opener != nullptr) {
        return;
    }
    SetDriverHint(def);
    state.openerDef = def;
    state.opener = SDL_CreateThread(
        [](void*) {
            DeviceState& s = State();
            s.openerError = OpenOutput(s.openerDef);
            s.openerDone = true;
            return 0;
        },
        "AudioOpen", nullptr);
    if (state.opener == nullptr) {
        CompleteOpen(OpenOutput(def));  // no thread to spare: open here
    }
}

bool AudioDevice::Poll() {
    if (State().openerDone) {
        JoinOpener();
    }
    return State().open;
}

void AudioDevice::Close() {
    JoinOpener();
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
