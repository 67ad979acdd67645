/*
 * Keeps a pool of mixer channel indices for the open device, reusing released ones before asking
 * the mixer for more. The count here starts at 0, as the mixer's does after opening, and the two
 * must grow together.
 */
#include "platform/audio/MixerChannels.h"

#include <SDL_mixer.h>

namespace bumpfall {

namespace {

// Process-wide, as the audio device whose mixer channels these are.
struct ChannelState {
    int allocated = 0;
    std::vector<int> free;
};

ChannelState& State() {
    static ChannelState state;
    return state;
}

}  // namespace

std::vector<int> MixerChannels::Acquire(int count) {
    ChannelState& state = State();
    std::vector<int> channels;
    while (static_cast<int>(channels.size()) < count && !state.free.empty()) {
        channels.push_back(state.free.back());
        state.free.pop_back();
    }
    // With 3 allocated, 1 free and 3 wanted, the mixer grows to 5 and indices 3 and 4 join the
    // reused one.
    int missing = count - static_cast<int>(channels.size());
    if (missing > 0) {
        Mix_AllocateChannels(state.allocated + missing);
        for (int i = 0; i < missing; ++i) {
            channels.push_back(state.allocated++);
        }
    }
    return channels;
}

void MixerChannels::Release(const std::vector<int>& channels) {
    ChannelState& state = State();
    for (int channel : channels) {
        Mix_HaltChannel(channel);
        state.free.push_back(channel);
    }
}

void MixerChannels::Reset() {
    State() = ChannelState{};
}

}  // namespace bumpfall
