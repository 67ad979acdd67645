#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bumpfall {

// How the program was asked to run (the command line of `bumpfall`).
struct LaunchOptions {
    enum class StartScene { Lobby, Match, Wardrobe };

    bool headless = false;              // no window, no GL, no audio device
    bool bots = false;                  // the player's fighter is steered by a bot
    int matches = 1;                    // matches to play with --bots
    int enemies = 12;                   // enemies per match: 4, 12 or 34
    std::optional<std::uint32_t> seed;  // fixes the random source
    std::string dataDir;                // where stored state lives; empty = the user's data directory
    bool dev = false;                   // the development environment
    std::string serverUrl;              // game services; empty = offline
    std::string screenshotFile;         // PNG written after `frames` frames
    int frames = 0;                     // frames to play before exiting; 0 = until quit
    StartScene scene = StartScene::Lobby;
    bool gles = false;           // ask for an OpenGL ES context
    bool startupReport = false;  // print start-up timings
    std::string scriptInput;     // timed touches replayed in the window (ScriptedInput's format)
    bool playerReport = false;   // print where the player's fighter is on screen at exit
    bool viewReport = false;     // with --bots: print what the match camera showed of each match
    int windowWidth = 540;       // pixels of the window (and of a screenshot)
    int windowHeight = 960;
    bool help = false;
};

struct LaunchParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line was valid
    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after '=' (--seed 7, --seed=7).
LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args);

// The --help text.
std::string LaunchUsage();

}  // namespace bumpfall
