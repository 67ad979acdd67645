#pragma once

#include <string>

namespace bumpfall {

// How to open the sound output. The defaults suit the game on every platform.
struct AudioDeviceDef {
    int frequency = 44100;    // Hz
    int chunkSamples = 1024;  // mixing buffer per channel; smaller means less latency
    std::string driver;       // SDL audio driver name ("dummy", "disk", ...); empty: the platform's choice
};

// The process's one sound output over SDL2_mixer. Opened once at start-up by a windowed run (never
// in headless mode); when it cannot open, the game runs silent: every playback call is a no-op.
class AudioDevice {
public:
    // Opens the output; answers whether sound will be heard. A failure is logged once.
    static bool Open(const AudioDeviceDef& def = {});
    // Probes the drivers and opens the output on a worker thread (it can take a tenth of a second
    // when no sound server answers); Poll finishes it. Call it after the video is up, from the
    // main thread. The output counts as closed until then.
    static void OpenInBackground(const AudioDeviceDef& def = {});
    // Main thread: completes a background open that has finished; answers IsOpen().
    static bool Poll();
    // Waits for a background open first.
    static void Close();
    static bool IsOpen();

    // Counts successful opens; clips and sources compare it to drop what an earlier device made.
    static int Generation();
};

}  // namespace bumpfall
