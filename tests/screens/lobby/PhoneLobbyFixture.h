/*
 * Boots a fresh engine into the main scene before a test body runs and destroys it afterwards.
 * Tests advance time by stepping fixed frames, then reach the interface and match through
 * whichever scene controller is current.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "lobby/UIManager.h"
#include "match/PlayerName.h"
#include "match/SceneController.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "progression/KeyGame.h"
#include "scenes/MainScene.h"
#include "scenes/PersistentObjects.h"
#include "support/TempDirectory.h"

namespace bumpfall::test {

// The lobby with every service on a phone-sized screen, input going through the interface, on a
// preference store of its own with the tutorial done.
class PhoneLobbyFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        // Written before the scene loads, so the preference is already there when scene code first
        // runs.
        PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
        engine->AddSystem<TweenSystem>();
        engine->AddSystem<UiSystem>();
        Screen::SetSize(540, 960);
        BuildPersistentObjects();
        RegisterGameScenes();
        SceneManager::LoadScene(kMainSceneIndex);
        StepSeconds(0.5f);
    }
    void TearDown() override { engine.reset(); }

    void StepSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.06 / 0.02 may land just under 3, which
        // truncation alone would turn into 2.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            engine->StepFrame(kFrame);
        }
    }

    // Looked up on each call because a scene load can replace the controller; don't keep the
    // reference across one.
    UIManager& Screens() const { return *FindSceneController()->uiManager; }
    SceneController& Scene() const { return *FindSceneController(); }

    TempDirectory directory;
    std::unique_ptr<Engine> engine;
};

}  // namespace bumpfall::test
