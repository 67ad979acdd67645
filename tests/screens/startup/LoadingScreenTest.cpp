#include <gtest/gtest.h>

#include <memory>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/LoadingScreen.h"
#include "startup/SingletonLoaderScript.h"
#include "startup/StartupSceneManager.h"

namespace bumpfall {
namespace {

constexpr float kFrame = 0.05f;

// A start-up scene whose persistent set is one loading screen, and an empty main scene.
class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene(0, "Startup", [this] {
            GameObject* loader = GameObject::Create("Loader");
            loader->AddComponent<SingletonLoaderScript>()->listPersistentObject.push_back([this] {
                GameObject* go = GameObject::Create("LoadingScreen");
                LoadingScreen* screen = go->AddComponent<LoadingScreen>();
                screen->isRemoteConfigFetched = [this] {
                    return fetchedAt >= 0 && Time::time() >= fetchedAt;
                };
                screen->percentLoadedText = go->AddComponent<Text>();
                return go;
            });
            GameObject::Create("Startup")->AddComponent<StartupSceneManager>();
        });
        SceneManager::RegisterScene(1, "Main", [] { GameObject::Create("MainSceneMarker"); });
    }

    // Plays frames until the fade-out is sent; returns the game time of that frame and records
    // when the main scene appeared.
    float RunUntilFadeOut() {
        SceneManager::LoadScene(0);
        for (int i = 0; i < 400; ++i) {
            engine.StepFrame(kFrame);
            if (mainShownAt < 0 && SceneManager::GetActiveScene().buildIndex == 1) {
                mainShownAt = Time::time();
            }
            LoadingScreen* screen = LoadingScreen::Instance;
            if (showAt < 0 && screen != nullptr && screen->isLoading) {
                showAt = Time::time();
            }
            if (screen != nullptr && screen->didTriggerFadeOutAnimation) {
                return Time::time();
            }
        }
        return -1;
    }

    Engine engine;
    float fetchedAt = -1;
    float mainShownAt = -1;
    float showAt = -1;  // the frame of Show
};

TEST_F(LoadingScreenTest, EarlyConfigShowsTheMainSceneAtTwoSecondsAndFadesRightAfter) {
    fetchedAt = 0.7f;
    const float fadeAt = RunUntilFadeOut();
    ASSERT_GT(mainShownAt, 0);
    EXPECT_NEAR(mainShownAt - showAt, LoadingScreen::MIN_TIME_TO_SHOW, 2 * kFrame);
    EXPECT_GE(mainShownAt - showAt, LoadingScreen::MIN_TIME_TO_SHOW - 1e-3f);
    // The first frame after the load reports done.
    EXPECT_NEAR(fadeAt, mainShownAt + kFrame, 1e-3f);
}

TEST_F(LoadingScreenTest, ConfigNeverFetchedFadesAtFiveSeconds) {
    const float fadeAt = RunUntilFadeOut();
    ASSERT_GT(fadeAt, 0);
    EXPECT_GE(fadeAt - showAt, LoadingScreen::kMaxTimeToWaitConfig - 1e-3f);
    EXPECT_LT(fadeAt - showAt, LoadingScreen::kMaxTimeToWaitConfig + 2 * kFrame);
}

TEST_F(LoadingScreenTest, ConfigFetchedAtThreeAndAHalfSecondsFadesThen) {
    fetchedAt = 3.7f;
    const float fadeAt = RunUntilFadeOut();
    EXPECT_NEAR(fadeAt, fetchedAt, 2 * kFrame);
}

TEST_F(LoadingScreenTest, TheFirstScreenSurvivesTheLoadAndASecondOneDestroysItself) {
    fetchedAt = 0;
    RunUntilFadeOut();
    LoadingScreen* first = LoadingScreen::Instance;
    ASSERT_NE(first, nullptr);
    // A later load of the start-up scene brings a second screen along.
    SceneManager::LoadScene(0);
    engine.StepFrame(kFrame);
    engine.StepFrame(kFrame);
    EXPECT_EQ(LoadingScreen::Instance, first);
    // The first screen, the loader and the start-up director: the duplicate is gone.
    EXPECT_EQ(engine.objectCount(), 3);
    EXPECT_EQ(first->gameObject().name, "LoadingScreen");
}

TEST_F(LoadingScreenTest, ProgressShowsWholePercentagesRoundedUp) {
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0.0f, "0%"}, {0.9f, "90%"}, {0.901f, "91%"}, {1.0f, "100%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoadingScreen::PercentText(c.progress), c.text) << c.progress;
    }
}

}  // namespace
}  // namespace bumpfall
