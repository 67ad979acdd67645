/*
 * Measures how long the skill takes to charge, with and without the tutorial and with and without
 * a pet, by stepping whole frames through a freshly loaded main scene. Each case sets the stored
 * preference first, then loads the scene, hangs the pet on the player and starts the match.
 */
#include "lobby/UIManager.h"
#include "match/UIGamePlay.h"
#include "platform/core/SceneManager.h"
#include "progression/Pet.h"
#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

class SkillChargeTest : public MatchFixture {};

TEST_F(SkillChargeTest, ChargeTimeFollowsTheTutorialAndThePet) {
    struct Case {
        bool guide;
        int manaFactor;  // 0: no pet
        float seconds;
    };
    RegisterGameScenes();
    // A mana factor of 20 takes a fifth off the time: 10 s becomes 8 s, and the tutorial's 5 s
    // becomes 4 s.
    for (const Case c : {Case{false, 0, 10}, Case{true, 0, 5}, Case{false, 20, 8}, Case{true, 20, 4}}) {
        SCOPED_TRACE(::testing::Message() << "guide " << c.guide << ", mana " << c.manaFactor);
        if (c.guide) {
            PlayerPrefs::DeleteKey("guide");
        } else {
            PlayerPrefs::SetString("guide", "guided");
        }
        SceneManager::LoadScene(kMainSceneIndex);
        scene = FindSceneController();
        if (c.manaFactor > 0) {
            GameObject* pet = GameObject::Create("Pet");
            pet->transform().SetParent(&Player().transform(), false);
            pet->AddComponent<Pet>()->manaFactor = c.manaFactor;
        }
        StartMatch(4);
        scene->isPlay = true;  // the tutorial's first tap
        UIGamePlay& hud = *scene->uiManager->uiGamePlay;
        int frames = 0;
        // The cap of 1200 frames ends the loop when the skill never fills, so the time check below
        // fails instead of the test hanging.
        for (; !hud.IsFullPowerSkill() && frames < 20 * 60; ++frames) {
            FreezeFighters();
            Step();
        }
        const float charged = static_cast<float>(frames) * kFrame;
        // StartMatch ends 0.1 s into a match's charging; the tutorial charges only from the tap.
        EXPECT_NEAR(charged, c.guide ? c.seconds : c.seconds - 0.1f, 2 * kFrame);
    }
}

}  // namespace
}  // namespace bumpfall
