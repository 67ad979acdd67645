/*
 * Checks where game data is kept: the default path worked out from two environment values, and a
 * directory set by the caller.
 */
#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

TEST(DataDirectoryTest, DefaultFollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only as an absolute path. Unset, empty and relative values all fall
    // back to .local/share below the home directory.
    const Case cases[] = {
        {"/data/xdg", "/home/cat", "/data/xdg/bumpfall"},
        {nullptr, "/home/cat", "/home/cat/.local/share/bumpfall"},
        {"", "/home/cat", "/home/cat/.local/share/bumpfall"},
        {"relative/dir", "/home/cat", "/home/cat/.local/share/bumpfall"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataDirectory::Default(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome != nullptr ? c.xdgDataHome : "(unset)");
    }
}

TEST(DataDirectoryTest, ChosenDirectoryIsCreated) {
    // Declared before the engine and therefore destroyed after it, so the directory outlasts the
    // engine.
    test::TempDirectory root;
    // Neither level exists yet, so the parent has to be created along with the directory itself.
    const std::filesystem::path chosen = root.Path() / "nested" / "data";
    Engine engine;
    DataDirectory::Set(chosen);
    EXPECT_EQ(DataDirectory::Get(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
}

}  // namespace
}  // namespace bumpfall
