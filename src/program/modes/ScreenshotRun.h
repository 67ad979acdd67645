#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bumpfall {

class Engine;

struct ScreenshotRequest {
    std::string file;                   // PNG to write
    int frames = 30;                    // frames rendered before the capture
    std::string scene = "match";        // "match", "lobby" or "wardrobe"
    bool gles = false;                  // OpenGL ES 3.0 context instead of desktop GL
    int enemies = 12;                   // in the match
    std::optional<std::uint32_t> seed;  // fixes the random source
    std::string scriptInput;            // timed touches to replay; empty for none
    bool playerReport = false;          // print the player's screen position after the capture
    bool bots = false;                  // a bot steers the player's fighter in the match
    int width = 540;
    int height = 960;
};

// Opens a window for `engine`, renders the scene (the match or the lobby on the real main scene) for the
// frames at a fixed 60 Hz step and writes the last frame to the file. Exit code: 0 on success, 1 when no
// window, context or file could be made.
int RunScreenshot(Engine& engine, const ScreenshotRequest& request);

}  // namespace bumpfall
