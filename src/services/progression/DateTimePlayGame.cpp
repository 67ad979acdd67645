/*
 * Stores the first start once, in Awake, and measures the days from it on demand. The first query
 * goes through CheckInit, which keeps both times in the per-engine Run; later queries reuse them,
 * so the answer stays the same for the whole run.
 */
#include "progression/DateTimePlayGame.h"

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "util/PlayerPrefX.h"
#include "util/ToolUtils.h"

namespace bumpfall {

EngineLocal<DateTimePlayGame::Run> DateTimePlayGame::run;

void DateTimePlayGame::Awake() {
    SetStartDate();
}

void DateTimePlayGame::SetStartDate() {
    if (PlayerPrefs::HasKey(std::string(DATE_INIT_KEY) + "_lowBits") ||
        PlayerPrefs::HasKey(std::string(DATE_INIT_KEY) + "_highBits")) {
        return;
    }
    try {
        PlayerPrefX::SetLong(DATE_INIT_KEY, Now());
    } catch (const PlayerPrefsException& error) {
        Log::Error(std::string("DateTimePlayGame: first start not recorded: ") + error.what());
    }
}

std::int32_t DateTimePlayGame::GetDaysPassed() {
    const Run& state = CheckInit();
    // The division drops the part day: 172799 seconds give 1, 172800 give 2.
    return static_cast<std::int32_t>((state.now - state.firstTimePlay) / totalSecondInADay);
}

void DateTimePlayGame::SetClock(std::function<std::int64_t()> replacement) {
    // Must come before the first query to change the day count, since CheckInit reads the clock
    // once.
    run.get().clock = std::move(replacement);
}

DateTimePlayGame::Run& DateTimePlayGame::CheckInit() {
    Run& state = run.get();
    if (!state.isInitDate) {
        state.now = Now();
        state.firstTimePlay = PlayerPrefX::GetLong(DATE_INIT_KEY, state.now);
        state.isInitDate = true;
    }
    return state;
}

std::int64_t DateTimePlayGame::Now() {
    const Run& state = run.get();
    return state.clock ? state.clock() : ToolUtils::GetCurrentUnixTimestampSeconds();
}

}  // namespace bumpfall
