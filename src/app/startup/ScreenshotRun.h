#pragma once

#include <string>

namespace bumpfall {

struct ScreenshotRequest {
    std::string file;             // PNG to write
    int frames = 30;              // frames rendered before the capture
    std::string scene = "match";  // "match", "lobby" or "wardrobe"
    bool gles = false;            // OpenGL ES 3.0 context instead of desktop GL
    int width = 540;
    int height = 960;
};

// Opens a window, renders the scene for the frames at a fixed 60 Hz step and writes the last
// frame to the file. Exit code: 0 on success, 1 when no window, context or file could be made.
int RunScreenshot(const ScreenshotRequest& request);

}  // namespace bumpfall
