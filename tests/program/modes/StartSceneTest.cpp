#include "modes/StartScene.h"

#include <gtest/gtest.h>

#include "match/SceneController.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/MainScene.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

TEST(StartSceneTest, ADirectMatchSkipsTheTutorialWithoutStoringThatItWasPlayed) {
    const test::TempDirectory data;
    PlayerPrefs::Open(data.Path());
    {
        Engine engine;
        RegisterGameScenes();
        SceneController* scene = OpenMainScene(engine, true, 4);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->isGuide);
        EXPECT_EQ(scene->amountOfEnemy, 4);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(SceneController::kGuideKey));
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace bumpfall
