#pragma once

#include <functional>
#include <string>
#include <vector>

#include "online/EventParams.h"
#include "platform/core/Routine.h"

namespace bumpfall {

// The gate in front of the cloud services: whether their one dependency check of the run has
// passed. Nothing announces readiness; components poll it every 0.1 seconds from their creation.
class FirebaseManager {
public:
    // The process-wide instance, created with IsInitSuccessful false on first use.
    static FirebaseManager& GetInstance();

    // True once the dependency check has passed; never false again. Without a configured cloud
    // service it stays false and the game plays on its local profile.
    bool IsInitSuccessful() const { return isInitSuccessful; }

    // A routine for a component to own: tests the gate every 0.1 seconds of game time, then runs
    // `onReady` once. It has no time limit, as readiness may come at any point of the run.
    static Routine WaitUntilInitialized(std::function<void()> onReady);

    // Whether LogEvent would send now: outside the development environment, once the gate is open.
    static bool IsAcceptingEvents();

    // Sends one analytics event and logs it. Dropped (not queued) in the development environment and
    // until the gate opens.
    static void LogEvent(const std::string& nameEvent, const EventParams& eventParams = {});

    // Receives every event LogEvent sends; the cloud client sets it.
    using EventSender = std::function<void(const std::string& name, const std::vector<AnalyticsParameter>&)>;
    static inline EventSender eventSender;

    // Asks the game services whether they answer; the completion runs on the main thread. On success
    // `OnSuccess` runs and then the gate opens for good; otherwise an error line names the status and
    // `OnFail` runs. Either action may be empty.
    void CheckAndFixDependenciesAsync(std::function<void()> OnSuccess = nullptr,
                                      std::function<void()> OnFail = nullptr);

private:
    FirebaseManager() = default;

    bool isInitSuccessful = false;
};

}  // namespace bumpfall
