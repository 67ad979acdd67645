#include "app/startup/StartupReport.h"

#include <chrono>
#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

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
    Clock::time_point mainBuildStart;
    bool reported = false;
};
Timings timings;

// Notes the end of the first frame's drawing (OnGUI runs after the world and the interface).
class FirstFrameProbe : public Component {
public:
    void OnGUI() override {
        if (timings.firstFrameMs < 0) {
            timings.firstFrameMs = MillisecondsSince(processStart);
        }
    }
};

// Made last in the main scene, so its Awake comes after everything else the scene built.
class MainSceneBuiltProbe : public Component {
public:
    void Awake() override {
        if (timings.reported) {
            return;
        }
        timings.reported = true;
        const double buildMs = MillisecondsSince(timings.mainBuildStart);
        std::printf("startup: process start to first frame %.1f ms\n", timings.firstFrameMs);
        std::printf("startup: main scene build %.1f ms\n", buildMs);
        std::printf("startup: total %.1f ms\n", timings.firstFrameMs + buildMs);
        std::fflush(stdout);
    }
};

}  // namespace

void StartupReport::Install() {
    GameObject* probe = GameObject::Create("StartupReport");
    probe->AddComponent<FirstFrameProbe>();
    Object::DontDestroyOnLoad(probe);
}

SceneBuilder StartupReport::TimeMainScene(SceneBuilder build) {
    return [build = std::move(build)] {
        timings.mainBuildStart = Clock::now();
        if (build) {
            build();
        }
        GameObject::Create("MainSceneBuilt")->AddComponent<MainSceneBuiltProbe>();
    };
}

}  // namespace bumpfall
