/*
 * Checks HasNewerVersion against a table of installed and candidate versions.
 */
#include "online/AppVersion.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

TEST(AppVersionTest, ComparesVersionsPartByPart) {
    struct Case {
        const char* installed;
        const char* candidate;
        bool newer;
    };
    // Parts compare as numbers, so 5.10 is above 5.9, and a missing last part equals zero. A part
    // with other characters, on either side, gives false.
    for (const Case& c : {Case{"5.3", "5.4", true}, Case{"6.0", "5.4", false}, Case{"5.4", "5.4", false},
                          Case{"5.4", "5.4.0", false}, Case{"5.4", "5.4.1", true}, Case{"5.10", "5.9", false},
                          Case{"5.9", "5.10", true}, Case{"5..4", "5.5", true}, Case{"5.4", "5.x", false},
                          Case{"5.4-beta", "6.0", false}, Case{"", "1.0", true}}) {
        EXPECT_EQ(HasNewerVersion(c.installed, c.candidate), c.newer) << c.installed << " -> " << c.candidate;
    }
}

}  // namespace
}  // namespace bumpfall
