#include "modes/BotMatchRunner.h"

#include <cstdio>

#include "match/SceneController.h"
#include "modes/BotMatch.h"
#include "modes/CloudWait.h"
#include "modes/ViewReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "scenes/MainScene.h"
#include "scenes/PersistentObjects.h"

namespace bumpfall {

namespace {

constexpr float kSignInSeconds = 10;   // real time
constexpr float kDeliverySeconds = 5;  // real time

}  // namespace

int RunBotMatches(Engine& engine, int matches, int enemies, std::ostream& out, bool viewReport) {
    // The profile the rewards go to, and the rest of what the start-up scene keeps for the run.
    BuildPersistentObjects();
    // With a server, results count only once signed in, and only if they get there before the end.
    // The wait comes before the main scene, whose demo match would draw on the seeded random source.
    CloudWait::UntilSignedIn(engine, kSignInSeconds);
    SceneManager::LoadScene(kMainSceneIndex);
    int status = 0;
    for (int i = 1; i <= matches; ++i) {
        engine.StepFrame(BotMatch::kFrameSeconds);  // the lobby opens
        SceneController* scene = FindSceneController();
        if (scene == nullptr) {
            Log::Error("bots: the main scene has no match director");
            return 1;
        }
        scene->isGuide = false;  // bot matches never play the tutorial, and store nothing to say so
        ViewReport view;
        std::function<void(float)> sample;
        if (viewReport) {
            sample = [&view, scene](float now) { view.Sample(*scene, now); };
        }
        const BotMatchResult result = BotMatch::Play(engine, *scene, enemies, sample);
        char line[160];
        std::snprintf(line, sizeof line,
                      "match %d: enemies=%d place=%d kills=%d coins=%d trophies=%d seconds=%.2f%s", i,
                      result.enemies, result.place, result.kills, result.coins, result.trophies,
                      result.seconds, result.timedOut ? " (watchdog)" : "");
        out << line << '\n';
        if (viewReport) {
            out << view.Line(i) << '\n';
        }
        out << std::flush;
        if (result.timedOut) {
            status = 1;
            SceneManager::LoadScene(kMainSceneIndex);
        } else if (!BotMatch::Continue(engine, *scene)) {
            Log::Error("bots: the result screen never offered to continue");
            return 1;
        }
    }
    CloudWait::UntilDelivered(engine, kDeliverySeconds);
    return status;
}

}  // namespace bumpfall
