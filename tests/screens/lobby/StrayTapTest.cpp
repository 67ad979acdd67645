#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "lobby/UILobby.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "match/UIEndGame.h"
#include "match/UIRevive.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "screens/lobby/PhoneLobbyFixture.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// Taps going through the interface, as a finger gives them.
class StrayTapTest : public test::PhoneLobbyFixture {
protected:
    // Steps until the object is shown, at most a few seconds.
    void StepUntilShown(const std::function<GameObject&()>& object) {
        for (int i = 0; i < 300 && !object().activeInHierarchy(); ++i) {
            engine->StepFrame(kFrame);
        }
        ASSERT_TRUE(object().activeInHierarchy());
    }
    static Vector2 Centre(const Component& c) {
        Vector3 corners[4];
        c.GetComponent<RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    void Press(Vector2 at, PointerPhase phase) {
        Input::Instance().InjectPointer({kMousePointerId, PointerButton::Left, phase, at});
        engine->StepFrame(kFrame);
    }
    void Tap(Vector2 at) {
        Press(at, PointerPhase::Down);
        Press(at, PointerPhase::Up);
    }
};

TEST_F(StrayTapTest, ADoubleTapOnContinueStartsNoMatchFromTheLobby) {
    Scene().PlayGame(SceneController::min_enemy);
    StepSeconds(1.5f);
    ASSERT_TRUE(Scene().isPlay);
    Screens().uiEndGame->SetActive(4, 0);
    StepSeconds(4);  // the result counted up, CONTINUE grown in
    const SceneController* match = &Scene();
    Tap(Centre(*Screens().uiEndGame->btnNextGame));

    // The second tap of the pair lands on the lobby that the first one brought back.
    for (int i = 0; i < 100 && FindSceneController() == match; ++i) {
        engine->StepFrame(kFrame);
    }
    ASSERT_NE(FindSceneController(), match);
    StepUntilShown([this]() -> GameObject& { return *Screens().uiLobby->goContainer; });
    StepSeconds(0.06f);  // laid out; the pair's taps are about a sixth of a second apart
    Tap(Centre(*Screens().uiLobby->btnPlayMaxEnemy));
    StepSeconds(1);
    EXPECT_TRUE(Scene().isDemo) << "the stray tap started no match";

    // A tap meant for the lobby does.
    Tap(Centre(*Screens().uiLobby->btnPlayMaxEnemy));
    StepSeconds(1);
    EXPECT_FALSE(Scene().isDemo);
    EXPECT_EQ(Scene().amountOfEnemy, SceneController::max_enemy);
}

TEST_F(StrayTapTest, OnlyAPressBegunOnTheShownReviveOfferAsksForTheAd) {
    const struct {
        const char* name;
        bool heldFromSteering;  // the press began before the fall, else right as the offer shows
    } cases[] = {{"steering finger lifted on the offer", true}, {"tap in the offer's first moment", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Scene().PlayGame(SceneController::min_enemy);
        StepSeconds(1.5f);
        ASSERT_TRUE(Scene().isPlay);
        UIRevive& revive = *Screens().uiRevive;
        const Vector2 button = Centre(*revive.btnRevive);  // laid out while hidden
        if (c.heldFromSteering) {
            Press(button, PointerPhase::Down);
        }
        Scene().playerRigid->isKinematic = false;
        Scene().playerInfor->transform().SetPosition(Vector3(40, -5, 0));
        StepUntilShown([&revive]() -> GameObject& { return revive.gameObject(); });
        if (c.heldFromSteering) {
            StepSeconds(0.5f);
            Press(button, PointerPhase::Up);
        } else {
            Tap(Centre(*revive.btnRevive));  // where it is as it pops up
        }
        StepSeconds(0.5f);
        EXPECT_FALSE(TestAdNetwork::GetInstance().IsShowing()) << "no ad from a stray press";
        ASSERT_TRUE(revive.gameObject().activeInHierarchy());

        Tap(button);
        StepSeconds(0.5f);
        EXPECT_TRUE(TestAdNetwork::GetInstance().IsShowing()) << "a deliberate tap asks for it";
    }
}

}  // namespace
}  // namespace bumpfall
