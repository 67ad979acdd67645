/*
 * Checks how 64-bit integers and booleans are laid over a preference store that keeps 32-bit
 * integers. A long becomes two entries, with _lowBits and _highBits added to its key, and a
 * boolean becomes 1 or 0. The tests write through one layer and read through the other, so they
 * pin the stored form as well as the round trip.
 */
#include "util/PlayerPrefX.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

class PlayerPrefXTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Open(directory.Path()); }

    test::TempDirectory directory;
    Engine engine;  // holds the store; gone before the directory
};

TEST_F(PlayerPrefXTest, LongIsStoredAsTwoHalves) {
    struct Case {
        std::int64_t value;
        std::int32_t low;
        std::int32_t high;
    };
    // The 2^31 case has a low half that is negative as an int32 while the high half is 0. Joining
    // them must not carry that sign into the high half.
    const Case cases[] = {
        {-1, -1, -1},
        {std::int64_t{1} << 32, 0, 1},
        {std::int64_t{1} << 31, std::numeric_limits<std::int32_t>::min(), 0},
        {1766448000, 1766448000, 0},
        {std::numeric_limits<std::int64_t>::min(), 0, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<std::int64_t>::max(), -1, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PlayerPrefX::SetLong("T", c.value);
        // The default of 12345 matches none of the expected halves, so a missing entry shows up as
        // a failure.
        EXPECT_EQ(PlayerPrefs::GetInt("T_lowBits", 12345), c.low);
        EXPECT_EQ(PlayerPrefs::GetInt("T_highBits", 12345), c.high);
        EXPECT_FALSE(PlayerPrefs::HasKey("T"));
        EXPECT_EQ(PlayerPrefX::GetLong("T"), c.value);
        EXPECT_EQ(PlayerPrefX::GetLong("T", 99), c.value);
    }
}

TEST_F(PlayerPrefXTest, MissingHalvesFallBackToTheDefaultOneByOne) {
    // The two halves differ, 7 and 0x80000001, so a mix-up shows. The low one has its top bit set
    // to test the joining of signs here too.
    const std::int64_t fallback = (std::int64_t{7} << 32) | 0x80000001u;
    EXPECT_EQ(PlayerPrefX::GetLong("LAST_TIME_SHOW_RATE"), 0);
    EXPECT_EQ(PlayerPrefX::GetLong("DateInitialized", fallback), fallback);

    PlayerPrefs::SetInt("DateInitialized_lowBits", 5);
    // The stored low half wins and the missing high half comes from the default, giving 7 * 2^32 +
    // 5.
    EXPECT_EQ(PlayerPrefX::GetLong("DateInitialized", fallback), (std::int64_t{7} << 32) | 5);
    // Removed so that the high half now stands alone.
    PlayerPrefs::DeleteKey("DateInitialized_lowBits");
    PlayerPrefs::SetInt("DateInitialized_highBits", 2);
    EXPECT_EQ(PlayerPrefX::GetLong("DateInitialized", fallback), (std::int64_t{2} << 32) | 0x80000001u);
}

TEST_F(PlayerPrefXTest, BoolIsAnIntegerOneOrZero) {
    EXPECT_TRUE(PlayerPrefX::GetBool("SETTING_SFX_KEY", true));
    EXPECT_FALSE(PlayerPrefX::GetBool("IS_CHANGED_NAME", false));

    EXPECT_TRUE(PlayerPrefX::SetBool("SETTING_SFX_KEY", false));
    EXPECT_EQ(PlayerPrefs::GetInt("SETTING_SFX_KEY", -1), 0);
    EXPECT_FALSE(PlayerPrefX::GetBool("SETTING_SFX_KEY", true));
    EXPECT_TRUE(PlayerPrefX::SetBool("IS_CHANGED_NAME", true));
    EXPECT_EQ(PlayerPrefs::GetInt("IS_CHANGED_NAME", -1), 1);
    EXPECT_TRUE(PlayerPrefX::GetBool("IS_CHANGED_NAME", false));

    PlayerPrefs::SetInt("SETTING_MUSIC_KEY", 2);
    // Only a stored 1 reads as true. A stored 2 gives false, and the default of true does not
    // count because the key exists.
    EXPECT_FALSE(PlayerPrefX::GetBool("SETTING_MUSIC_KEY", true));
}

TEST_F(PlayerPrefXTest, RefusedWritesAnswerFalseOrRaise) {
    // With the store closed both writes fail, but differently: SetBool reports it in its result,
    // while SetLong throws.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefX::SetBool("IS_ACCEPT_GDPR", true));
    EXPECT_THROW(PlayerPrefX::SetLong("LAST_TIME_SHOW_RATE", 1), PlayerPrefsException);
}

}  // namespace
}  // namespace bumpfall
