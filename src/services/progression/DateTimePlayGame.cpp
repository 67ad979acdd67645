#include "progression/DateTimePlayGame.h"

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "util/PlayerPrefX.h"
#include "util/ToolUtils.h"

namespace bumpfall {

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
    CheckInit();
    return static_cast<std::int32_t>((now - firstTimePlay) / totalSecondInADay);
}

void DateTimePlayGame::ResetRun(std::function<std::int64_t()> replacement) {
    isInitDate = false;
    firstTimePlay = 0;
    now = 0;
    clock = std::move(replacement);
}

void DateTimePlayGame::CheckInit() {
    if (isInitDate) {
        return;
    }
    now = Now();
    firstTimePlay = PlayerPrefX::GetLong(DATE_INIT_KEY, now);
    isInitDate = true;
}

std::int64_t DateTimePlayGame::Now() {
    return clock ? clock() : ToolUtils::GetCurrentUnixTimestampSeconds();
}

}  // namespace bumpfall
