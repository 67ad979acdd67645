#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Routine.h"

namespace bumpfall {

class EngineServices;

// The gate in front of the cloud services: whether their one dependency check of the run has
// passed. Nothing announces readiness; components poll it every 0.1 seconds from their creation.
// One element of an event's parameter list: a name (text) or a value; monostate is a missing value.
using EventParam =
    std::variant<std::monostate, std::string, const char*, std::int32_t, std::int64_t, float, double, bool>;

class FirebaseManager {
public:
    // The current engine's instance, created with IsInitSuccessful false on first use.
    static FirebaseManager& GetInstance();

    // True once the dependency check has passed; never false again. Without a configured cloud
    // service it stays false and the game plays on its local profile.
    bool IsInitSuccessful() const { return isInitSuccessful; }

    // A routine for a component to own: tests the gate every 0.1 seconds of game time, then runs
    // `onReady` once. It has no time limit, as readiness may come at any point of the run.
    static Routine WaitUntilInitialized(std::function<void()> onReady);

    // Asks the game services whether they answer; the completion runs on the main thread. On success
    // `OnSuccess` runs and then the gate opens for good; otherwise an error line names the status and
    // `OnFail` runs. Either action may be empty.
    void CheckAndFixDependenciesAsync(std::function<void()> OnSuccess = nullptr,
                                      std::function<void()> OnFail = nullptr);

    // Sends one analytics event; `eventParams` alternates names and values (an odd last element is
    // ignored, missing values are skipped). Dropped while the gate is closed, and
    // always in the development environment (`--dev`).
    static void LogEvent(const std::string& nameEvent, const std::vector<EventParam>& eventParams = {});

private:
    friend class EngineServices;  // makes the one of each engine
    FirebaseManager() = default;

    bool isInitSuccessful = false;
};

}  // namespace bumpfall
