#include "modes/StartupReport.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/GameObject.h"
#include "platform/core/StartupPhases.h"
#include "platform/render/RenderSystem.h"

namespace bumpfall {
namespace {

using Clock = std::chrono::steady_clock;

// As early as the game's own code runs in the process.
const Clock::time_point processStart = Clock::now();

double MillisecondsSince(Clock::time_point from, Clock::time_point to = Clock::now()) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Timings {
    double firstFrameMs = -1;
    Clock::time_point firstFrameStart;
    Clock::time_point mainBuildStart;
    std::vector<StartupPhases::Phase> phasesToFirstFrame;
    bool reported = false;
};
EngineLocal<Timings> timings;

void NoteFirstFrame() {
    if (timings.get().firstFrameMs < 0) {
        timings.get().firstFrameMs = MillisecondsSince(processStart);
        StartupPhases::Note("first frame", MillisecondsSince(timings.get().firstFrameStart));
        timings.get().phasesToFirstFrame = StartupPhases::All();
    }
}

// Marks the start of the first frame (made before any scene, its Start runs first); without a
// window, also its end (OnGUI runs after the world and the interface are drawn).
class FirstFrameProbe : public Component {
public:
    bool presented = false;  // a window notes the end after the swap instead

    void Start() override { timings.get().firstFrameStart = Clock::now(); }
    void OnGUI() override {
        if (!presented) {
            NoteFirstFrame();
        }
    }
};

// Made last in the main scene, so its Awake comes after everything else the scene built.
class MainSceneBuiltProbe : public Component {
public:
    void Awake() override {
        if (timings.get().reported) {
            return;
        }
        timings.get().reported = true;
        const double buildMs = MillisecondsSince(timings.get().mainBuildStart);
        std::printf("startup: process start to first frame %.1f ms\n", timings.get().firstFrameMs);
        std::printf("startup: main scene build %.1f ms\n", buildMs);
        std::printf("startup: total %.1f ms\n", timings.get().firstFrameMs + buildMs);
        for (const StartupPhases::Phase& phase : timings.get().phasesToFirstFrame) {
            std::printf("startup:   %s %.1f ms\n", phase.name.c_str(), phase.ms);
        }
        std::fflush(stdout);
    }
};

}  // namespace

void StartupReport::Install(RenderSystem* window) {
    GameObject* probe = GameObject::Create("StartupReport");
    probe->AddComponent<FirstFrameProbe>()->presented = window != nullptr;
    Object::DontDestroyOnLoad(probe);
    if (window != nullptr) {
        window->AddPresentedHook(NoteFirstFrame);
    }
}

SceneBuilder StartupReport::TimeMainScene(SceneBuilder build) {
    return [build = std::move(build)] {
        timings.get().mainBuildStart = Clock::now();
        if (build) {
            build();
        }
        GameObject::Create("MainSceneBuilt")->AddComponent<MainSceneBuiltProbe>();
    };
}

}  // namespace bumpfall
