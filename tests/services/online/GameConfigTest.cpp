/*
 * Checks how configuration values become the typed fields the game reads, first from the built-in
 * defaults and then from chosen values, with no server involved. A view has no version until
 * UpdateConfigData fills it, either from the shared configuration or from a map passed in.
 */
#include "online/GameConfig.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

TEST(GameConfigTest, BuiltInDefaultsFillTheView) {
    Engine engine;
    const ConfigData& data = RemoteConfig::GetInstance().configData;
    EXPECT_EQ(data.size(), 6u);
    EXPECT_EQ(std::get<bool>(data.at("EnableReward")), true);
    EXPECT_FALSE(RemoteConfig::GetInstance().IsFetched());

    GameConfig config;
    EXPECT_FALSE(config.NewVersion.has_value());
    config.UpdateConfigData();
    EXPECT_TRUE(config.AllowGuide);
    EXPECT_EQ(config.NewVersion, "5.4");
    EXPECT_EQ(config.UpdateMode, UPDATE_MODE::Disable);
    EXPECT_EQ(config.EnemyItemRate, 0);
    EXPECT_FALSE(config.EnableNewMap);
}

TEST(GameConfigTest, UpdateModeAndItemRateConversions) {
    Engine engine;
    struct Case {
        std::int64_t updateMode;
        UPDATE_MODE expected;
    };
    // Only 1 and 2 turn an update mode on; 3 and -1, just outside the range, give Disable like 0.
    const Case cases[] = {{0, UPDATE_MODE::Disable},
                          {1, UPDATE_MODE::SoftUpdate},
                          {2, UPDATE_MODE::ForceUpdate},
                          {3, UPDATE_MODE::Disable},
                          {-1, UPDATE_MODE::Disable}};
    // A copy, so the edits below stay out of the configuration shared by the process.
    ConfigData data = RemoteConfig::GetInstance().configData;
    for (const Case& c : cases) {
        data["update_mode"] = c.updateMode;
        GameConfig config;
        config.UpdateConfigData(data);
        EXPECT_EQ(config.UpdateMode, c.expected) << c.updateMode;
    }
    // The typed view keeps the low 32 bits only.
    data["enemy_item_rate"] = std::int64_t{0x1'0000'0007};
    // 0x1'0000'0007 is 4294967303, and taking away 2^32 leaves 7.
    GameConfig config;
    config.UpdateConfigData(data);
    EXPECT_EQ(config.EnemyItemRate, 7);
}

}  // namespace
}  // namespace bumpfall
