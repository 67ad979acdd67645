#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/prefs/PlayerPrefsException.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

TEST(PlayerPrefsTest, AnswersTheDefaultForMissingOrOtherKindEntries) {
    test::TempDirectory directory;
    PlayerPrefs::Open(directory.Path());
    PlayerPrefs::SetString("score", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("score", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("score"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("score"), "12");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);

    PlayerPrefs::Close();
    PlayerPrefs::Open(directory.Path());
    EXPECT_EQ(PlayerPrefs::GetString("score"), "12");
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / PlayerPrefs::kFileName));
    PlayerPrefs::Close();
}

TEST(PlayerPrefsTest, WithoutAStoreReadsAnswerDefaultsAndWritesRaise) {
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 3), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_THROW(PlayerPrefs::SetInt("coins", 1), PlayerPrefsException);
    EXPECT_THROW(PlayerPrefs::DeleteAll(), PlayerPrefsException);
}

TEST(PlayerPrefsTest, GameOpensItsStoreInTheGivenDataDirectory) {
    test::TempDirectory directory;
    const std::filesystem::path dataDir = directory.Path() / "made by the game";
    const std::string command = std::string(BUMPFALL_BINARY) + " --headless --frames 1 --data-dir '" +
                                dataDir.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    PlayerPrefs::Open(dataDir);
    EXPECT_TRUE(PlayerPrefs::Store()->IsPersistent());
    EXPECT_TRUE(std::filesystem::exists(dataDir / PlayerPrefs::kFileName));
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace bumpfall
