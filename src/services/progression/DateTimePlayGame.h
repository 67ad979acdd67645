#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

namespace bumpfall {

// Records the time of the game's first start on the device and answers the whole days passed since.
// One first-start time and one clock reading per run (per engine), taken at the first query.
class DateTimePlayGame : public Component {
public:
    static constexpr const char* DATE_INIT_KEY = "DateInitialized";
    static constexpr std::int64_t totalSecondInADay = 86400;

    // Whole days from the first start to this run's `now`, rounded toward zero (negative when the clock
    // was set back before the first start).
    static std::int32_t GetDaysPassed();

    // Stores the current time as the first start unless one is stored already.
    void SetStartDate();

    // `clock` (Unix seconds) replaces the device clock for this run.
    static void SetClock(std::function<std::int64_t()> clock);

protected:
    void Awake() override;

private:
    struct Run {
        std::int64_t firstTimePlay = 0;
        std::int64_t now = 0;
        bool isInitDate = false;
        std::function<std::int64_t()> clock;
    };

    static Run& CheckInit();
    static std::int64_t Now();

    static EngineLocal<Run> run;
};

}  // namespace bumpfall
