/*
 * Turns the command line into one of four runs: a screenshot, a series of bot matches, a game in a
 * window, or a fixed number of frames without one. The set-up order matters: the data directory
 * comes before the preferences and services that are given it, and the seed, systems and scene
 * registrations come before a scene is loaded. Bad options end the program with 2 before the
 * engine exists, and a start that fails later returns 1.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <iostream>

#include "modes/BotMatchRunner.h"
#include "modes/GameWindow.h"
#include "modes/LaunchOptions.h"
#include "modes/OutsideServices.h"
#include "modes/PlayerReport.h"
#include "modes/ScreenshotRun.h"
#include "modes/ScriptedInput.h"
#include "modes/StartScene.h"
#include "modes/StartupReport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/cloud/CloudApp.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/StartupPhases.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/system/VibrationSystem.h"
#include "platform/tween/TweenSystem.h"
#include "scenes/MainScene.h"

using namespace bumpfall;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// These two stand in when the options hold no positive frame count.
constexpr int kDefaultHeadlessFrames = 10;
constexpr int kDefaultScreenshotFrames = 30;

// Copies the options into a request, with the start scene turned into its text name. The seed
// travels in the request because this path leaves main before the random source is seeded there.
int RunScreenshotMode(Engine& engine, const LaunchOptions& options) {
    ScreenshotRequest request;
    request.file = options.screenshotFile;
    request.frames = options.frames > 0 ? options.frames : kDefaultScreenshotFrames;
    switch (options.scene) {
        case LaunchOptions::StartScene::Lobby:
            request.scene = "lobby";
            break;
        case LaunchOptions::StartScene::Match:
            request.scene = "match";
            break;
        case LaunchOptions::StartScene::Wardrobe:
            request.scene = "wardrobe";
            break;
    }
    request.gles = options.gles;
    request.enemies = options.enemies;
    request.seed = options.seed;
    request.scriptInput = options.scriptInput;
    request.playerReport = options.playerReport;
    request.bots = options.bots;
    request.width = options.windowWidth;
    request.height = options.windowHeight;
    return RunScreenshot(engine, request);
}

}  // namespace

int main(int argc, char** argv) {
    // The first argument is the program's own name and is left out.
    const LaunchParseResult parsed = ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "bumpfall: %s\nTry 'bumpfall --help'.\n", parsed.error.c_str());
        return 2;
    }
    const LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(LaunchUsage().c_str(), stdout);
        return 0;
    }
    Engine engine;
    Application::SetEditor(options.dev);
    DataDirectory::Set(options.dataDir);
    {
        // The inner block ends the timed phase as soon as the preferences are open.
        StartupPhases::Scope timing("preferences");
        PlayerPrefs::Open(DataDirectory::Get());
    }
    if (!options.screenshotFile.empty()) {
        return RunScreenshotMode(engine, options);
    }

    CloudApp::GetInstance().Configure(options.serverUrl, DataDirectory::Get(), engine.dispatcherShared());
    InstallOutsideServices(DataDirectory::Get(), options.serverUrl, engine.dispatcherShared());
    // Seeded before the first scene is built, so whatever the scenes draw at random already
    // follows the seed. Without the option the source is left as it is.
    if (options.seed) {
        Random::InitState(*options.seed);
    }
    // Stays null in a headless run and also when no window could be opened; the code below tests
    // this pointer to choose the frame loop.
    RenderSystem* window = nullptr;
    if (!options.headless) {
        window = OpenGameWindow(engine, options.gles, options.windowWidth, options.windowHeight);
        engine.AddSystem<AudioSystem>(AudioDeviceDef{}, AudioSystem::Opening::Background);
        engine.AddSystem<VibrationSystem>();
    } else {
        // No interface is drawn, but screens still animate: the result screen's continue button grows in.
        engine.AddSystem<TweenSystem>();
        // The camera frames and the layout fits the shape a window would have.
        Screen::SetSize(options.windowWidth, options.windowHeight);
    }
    RegisterGameScenes();
    if (options.startupReport) {
        // Comes after RegisterGameScenes, so the timed builder is the later registration for the
        // main scene's index.
        StartupReport::Install(window);
        SceneManager::RegisterScene(kMainSceneIndex, "Main",
                                    StartupReport::TimeMainScene([] { BuildMainScene(); }));
    }
    // Bot matches play in the window when there is one, so what the camera shows can be measured.
    if (options.bots && (options.headless || window != nullptr)) {
        return RunBotMatches(engine, options.matches, options.enemies, std::cout, options.viewReport);
    }
    // A match opens the main scene directly and can fail here. The other choices, Wardrobe
    // included, go through the start-up scene.
    if (options.scene == LaunchOptions::StartScene::Match) {
        if (OpenMainScene(engine, true, options.enemies) == nullptr) {
            return 1;
        }
        NotePlayerStart();
    } else {
        StartupPhases::Scope timing("start-up scene");
        SceneManager::LoadScene(kStartupSceneIndex);
    }
    // Attach is tried only when a file was named, and its failure ends the run rather than letting
    // it play without the script.
    if (!options.scriptInput.empty() && !ScriptedInput::Attach(options.scriptInput)) {
        return 1;
    }

    if (window != nullptr) {
        // The frame count is passed on unchanged: zero means no limit here, unlike in the headless
        // loop below.
        RunGameWindow(engine, options.frames);
        if (options.playerReport) {
            std::printf("%s\n", PlayerReport().c_str());
        }
        return 0;
    }
    // Steps have a fixed length and do not wait for real time, so the default 10 frames simulate
    // about 0.17 seconds however fast they run. A quit request ends the loop early.
    const int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    for (int i = 0; i < frames && !engine.isQuitRequested(); ++i) {
        engine.StepFrame(kHeadlessFrame);
    }
    return 0;
}
