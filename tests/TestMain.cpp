#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDirectory.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The game, and every program a test starts, keeps its state here instead of in the user's
    // own data directory.
    bumpfall::test::TempDirectory dataHome;
    setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
    return RUN_ALL_TESTS();
}
