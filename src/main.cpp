/*
 * Reads the command line into a screenshot request and runs it if a file was named; otherwise it
 * prints a notice and exits with 0.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/startup/ScreenshotRun.h"

int main(int argc, char** argv) {
    bumpfall::ScreenshotRequest request;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value is ignored when it comes last. Advancing i consumes the
        // value, so it is not read as an option itself.
        if (arg == "--screenshot" && i + 1 < argc) {
            request.file = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            request.frames = std::atoi(argv[++i]);
        } else if (arg == "--scene" && i + 1 < argc) {
            request.scene = argv[++i];
        } else if (arg == "--gles") {
            request.gles = true;
        }
    }
    if (!request.file.empty()) {
        return bumpfall::RunScreenshot(request);
    }
    std::puts("bumpfall: the engine core is not built yet");
    return 0;
}
