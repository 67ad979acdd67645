/*
 * Steps the engine while the game services work, polling a condition until it holds or a real-time
 * limit passes. UntilSignedIn belongs before the matches and UntilDelivered after them. A time-out
 * is only logged and returned as false, so the caller decides whether to go on.
 */
#include "modes/CloudWait.h"

#include <chrono>
#include <functional>
#include <thread>

#include "online/AuthenticationController.h"
#include "online/LeaderboardController.h"
#include "online/RemoteConfig.h"
#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "progression/UserDataManager.h"

namespace bumpfall {

namespace {

// Simulated time per step, independent of the real time that the deadline counts.
constexpr float kFrameSeconds = 1.0f / 60;

// Steps frames, giving the HTTP worker a moment between them, until `done` holds or `seconds` of
// real time have passed.
bool StepUntil(Engine& engine, float seconds, const std::function<bool()>& done) {
    // The steady clock keeps the limit right if the system time is changed. The condition is
    // tested before the deadline, so one that already holds succeeds without a single step, even
    // with a limit of 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        engine.StepFrame(kFrameSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

bool CloudWait::UntilSignedIn(Engine& engine, float seconds) {
    if (!CloudApp::GetInstance().IsConfigured()) {
        return true;
    }
    // Called for its effect alone; the returned object is not needed here.
    RemoteConfig::GetInstance();
    // However long the wait, the run goes on from the random state it started with: a seed still
    // plays the same matches.
    const RandomSource kept = engine.random();
    // These objects may not exist yet during the first frames, so each pointer is tested before it
    // is used.
    const bool ready = StepUntil(engine, seconds, [] {
        return AuthenticationController::Instance != nullptr &&
               AuthenticationController::Instance->GetUserId().has_value() &&
               UserDataManager::Instance != nullptr && UserDataManager::Instance->isDatabaseReady() &&
               LeaderboardController::Instance != nullptr &&
               LeaderboardController::Instance->isFirebaseInitialized;
    });
    // Put back after a time-out as well, since the frames stepped meanwhile may have drawn
    // numbers.
    engine.random() = kept;
    if (!ready) {
        Log::Warning("bots: the game services did not sign in; playing offline");
    }
    return ready;
}

bool CloudWait::UntilDelivered(Engine& engine, float seconds) {
    if (!CloudApp::GetInstance().IsConfigured()) {
        return true;
    }
    // All three must be empty at the same moment. Without a UserDataManager there is no profile to
    // wait for.
    const bool delivered = StepUntil(engine, seconds, [] {
        return CloudApp::GetInstance().IsIdle() && CloudAnalytics::GetInstance().queuedCount() == 0 &&
               (UserDataManager::Instance == nullptr || !UserDataManager::Instance->HasUnsentChanges());
    });
    if (!delivered) {
        Log::Warning("bots: some writes or events did not reach the game services");
    }
    return delivered;
}

}  // namespace bumpfall
