/*
 * Opens the main scene as a direct match, then reopens the same store under a second engine to
 * check that skipping the guide stored no key for it.
 */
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
    {
        Engine engine;
        PlayerPrefs::Open(data.Path());
        RegisterGameScenes();
        SceneController* scene = OpenMainScene(engine, true, 4);
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(scene->isGuide);
        EXPECT_EQ(scene->amountOfEnemy, 4);
    }
    // The inner scope has ended the first engine, so the key is looked up after a reopen.
    Engine after;
    PlayerPrefs::Open(data.Path());
    EXPECT_FALSE(PlayerPrefs::HasKey(SceneController::kGuideKey));
}

}  // namespace
}  // namespace bumpfall
