#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"

namespace bumpfall {

// Records the time of the game's first start on the device and answers the whole days passed since.
// The state is static: one first-start time and one clock reading per run, taken at the first query.
class DateTimePlayGame : public Component {
public:
    static constexpr const char* DATE_INIT_KEY = "DateInitialized";
    static constexpr std::int64_t totalSecondInADay = 86400;

    // Whole days from the first start to this run's `now`, rounded toward zero (negative when the clock
    // was set back before the first start).
    static std::int32_t GetDaysPassed();

    // Stores the current time as the first start unless one is stored already.
    void SetStartDate();

    // Forgets this run's readings, as a new run starts without them; `clock` (Unix seconds) replaces the
    // device clock while set.
    static void ResetRun(std::function<std::int64_t()> clock = {});

protected:
    void Awake() override;

private:
    static void CheckInit();
    static std::int64_t Now();

    static inline std::int64_t firstTimePlay = 0;
    static inline std::int64_t now = 0;
    static inline bool isInitDate = false;
    static inline std::function<std::int64_t()> clock;
};

}  // namespace bumpfall
