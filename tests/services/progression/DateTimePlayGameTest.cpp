/*
 * Checks the count of days since the game was first started. The component records the first start
 * in the preference store if none is there, and the count is then fixed for the rest of the run. A
 * test moves the clock within a run or calls NewRunAt for the next run on the same store.
 */
#include "progression/DateTimePlayGame.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDirectory.h"
#include "util/PlayerPrefX.h"

namespace bumpfall {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kFirstStart = 1766448000;

class DateTimePlayGameTest : public ::testing::Test {
protected:
    void SetUp() override { NewRunAt(kFirstStart); }

    // A new run of the game (a new engine on the same store) whose device clock starts at `seconds`.
    void NewRunAt(std::int64_t seconds) {
        engine.reset();
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        clock = seconds;
        // Reads the member at each call, so a test can move time by changing clock.
        DateTimePlayGame::SetClock([this] { return clock; });
    }
    void CreateComponent() { GameObject::Create("dates")->AddComponent<DateTimePlayGame>(); }

    // Declared before the engine so that the directory is removed after the engine is gone.
    test::TempDirectory directory;
    std::unique_ptr<Engine> engine;
    std::int64_t clock = 0;
};

TEST_F(DateTimePlayGameTest, FirstRunCountsZeroAllRunAndTheNextRunCountsOn) {
    CreateComponent();
    EXPECT_EQ(PlayerPrefX::GetLong(DateTimePlayGame::DATE_INIT_KEY), kFirstStart);
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 0);
    // Three days pass within the run, but its count stays at 0.
    clock += 3 * 24 * kHour;
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 0);

    // 25 hours make one whole day.
    NewRunAt(kFirstStart + 25 * kHour);
    CreateComponent();
    EXPECT_EQ(PlayerPrefX::GetLong(DateTimePlayGame::DATE_INIT_KEY), kFirstStart);
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 1);
    clock += 5 * 24 * kHour;
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 1);
}

TEST_F(DateTimePlayGameTest, QueryBeforeTheFirstStartIsRecordedCountsZeroForTheRun) {
    // Nothing is stored yet, so the answer is 0, and this early query already fixes it for the
    // run.
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 0);
    clock += 2 * 24 * kHour;
    CreateComponent();
    EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), 0);
    EXPECT_EQ(PlayerPrefX::GetLong(DateTimePlayGame::DATE_INIT_KEY), kFirstStart + 2 * 24 * kHour);
}

TEST_F(DateTimePlayGameTest, DaysRoundTowardZeroBothWays) {
    struct Case {
        std::int64_t hoursSinceFirstStart;
        std::int32_t days;
    };
    // Division cuts toward zero: -47 hours are -1.96 days and give -1, and -12 hours give 0 where
    // rounding down would give -1.
    const Case cases[] = {{0, 0}, {23, 0}, {24, 1}, {49, 2}, {-12, 0}, {-24, -1}, {-47, -1}, {-49, -2}};
    PlayerPrefX::SetLong(DateTimePlayGame::DATE_INIT_KEY, kFirstStart);
    for (const Case& c : cases) {
        NewRunAt(kFirstStart + c.hoursSinceFirstStart * kHour);
        CreateComponent();
        EXPECT_EQ(DateTimePlayGame::GetDaysPassed(), c.days) << c.hoursSinceFirstStart << " hours";
    }
}

}  // namespace
}  // namespace bumpfall
