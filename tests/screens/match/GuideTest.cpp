#include <algorithm>

#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "maps/MapLayout.h"
#include "match/EdgeWarning.h"
#include "match/GameManager.h"
#include "match/GuideCoins.h"
#include "match/KnockOutCallout.h"
#include "match/UIEndGame.h"
#include "match/UIGamePlay.h"
#include "match/UIGuide.h"
#include "match/UIRevive.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "screens/match/MatchFixture.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// A first run: the main scene loaded without the "guide" preference, the tutorial set up.
class GuideTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        engine->AddSystem<TweenSystem>();
        PlayerPrefs::DeleteKey("guide");
        RegisterGameScenes();
        SceneManager::LoadScene(kMainSceneIndex);
        scene = FindSceneController();
        Step();
        scene->PlayGame(SceneController::min_enemy);
        Step();
    }

    UIGamePlay& Hud() { return *scene->uiManager->uiGamePlay; }
    UIGuide& Guide() { return *scene->uiManager->uiGuide; }

    static void Press() {
        Input& input = Input::Instance();
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Down, {40, 40}});
        input.Update();
    }
    static void Release() {
        Input& input = Input::Instance();
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Up, {40, 40}});
        input.Update();
    }
};

TEST_F(GuideTest, FirstTapReleasesTheFighterOnSolidGround) {
    ASSERT_TRUE(scene->isGuide);
    EXPECT_TRUE(Guide().goStep1->activeInHierarchy());
    EXPECT_FALSE(Hud().goContainer->activeInHierarchy());
    EXPECT_TRUE(Hud().btnSkill->gameObject().activeInHierarchy());
    EXPECT_TRUE(scene->uiManager->joystickCanvas->activeSelf());
    EXPECT_FALSE(scene->isPlay);
    EXPECT_TRUE(scene->playerRigid->isKinematic);

    Press();
    Step();
    Release();
    EXPECT_FALSE(Guide().goStep1->activeSelf());
    EXPECT_TRUE(scene->isPlay);
    EXPECT_FALSE(scene->playerRigid->isKinematic);
    StepSeconds(0.6f);
    const float y = Player().transform().position().y;
    EXPECT_GT(y, 0.2f);  // resting on the platform, not falling
    EXPECT_LT(y, 1.2f);
}

TEST_F(GuideTest, ChargedSkillLeadsToTheFinalPanelAndAFourEnemyMatch) {
    Press();
    Step();
    Release();
    scene->playerRigid->isKinematic = true;  // keep the unsteered fighter on the platform
    StepSeconds(4.8f);
    EXPECT_FALSE(Hud().IsFullPowerSkill());  // five seconds to charge in the tutorial
    EXPECT_FALSE(Guide().goStep2->activeSelf());
    StepSeconds(0.4f);
    ASSERT_TRUE(Hud().IsFullPowerSkill());
    EXPECT_TRUE(Hud().goPowerActive->activeSelf());
    EXPECT_FALSE(Hud().goPowerNotActive->activeSelf());
    Step();
    EXPECT_TRUE(Guide().goStep2->activeSelf());

    // The skill fires as the finger goes down on the button.
    PointerEventData down;
    Hud().btnSkill->GetComponent<EventTrigger>()->OnPointerDown(down);
    EXPECT_TRUE(scene->playerInfor->activeSkill);
    EXPECT_FALSE(Guide().goStep2->activeSelf());
    scene->playerRigid->isKinematic = true;
    StepSeconds(2.9f);
    EXPECT_FALSE(Guide().goCompleteGuide->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(Guide().goCompleteGuide->activeSelf());
    EXPECT_FALSE(scene->uiManager->joystickCanvas->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("guide"));  // a tutorial left now starts again next run
    StepSeconds(1.1f);
    EXPECT_NEAR(Guide().goCompleteGuide->transform().localScale().x, 1, 1e-3f);

    Guide().btnPlayNow->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetString("guide"), "guided");
    scene = FindSceneController();
    Step();
    EXPECT_FALSE(scene->isGuide);
    EXPECT_EQ(scene->amountOfEnemy, 4);
    EXPECT_EQ(Pool().listEnemyUsed.size(), 4u);
    EXPECT_FALSE(SceneController::isPlayWith4Player);
}

TEST_F(GuideTest, AfterTheDashTheNextCardIsTheFinalPanelOverAWholeScreenBackdrop) {
    const GuideCoins& coins = *scene->gameManager->goGuideMap->GetComponent<GuideCoins>();
    Press();
    Step();
    Release();
    scene->playerRigid->isKinematic = true;
    StepSeconds(5.2f);
    ASSERT_NE(coins.CurrentCoin(), nullptr);  // a coin is still out
    PointerEventData down;
    Hud().btnSkill->GetComponent<EventTrigger>()->OnPointerDown(down);
    bool steerHintBack = false;
    for (int i = 0; i < 60 * 4 && !Guide().goCompleteGuide->activeSelf(); ++i) {
        Step();
        steerHintBack = steerHintBack || coins.goSteerHint->activeSelf();
    }
    EXPECT_FALSE(steerHintBack) << "the coin's hint does not come back between the dash and the panel";
    ASSERT_TRUE(Guide().goCompleteGuide->activeSelf());
    EXPECT_LT(Guide().goCompleteGuide->transform().localScale().x, 0.5f);  // the panel is growing in
    ASSERT_TRUE(Guide().goCompleteDim->activeSelf());
    EXPECT_NEAR(Guide().goCompleteDim->transform().lossyScale().x, 1, 1e-3f);  // the backdrop is whole
}

TEST_F(GuideTest, TheCoinsHintNeverCoversTheCoinAhead) {
    GuideCoins& coins = *scene->gameManager->goGuideMap->GetComponent<GuideCoins>();
    Press();
    Step();
    Release();
    engine->AddSystem<UiSystem>();  // lays the hint out on the screen
    scene->playerRigid->isKinematic = true;
    const Vector3 coin = coins.CurrentCoin()->transform().position();
    const float ground = Player().transform().position().y;
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{540, 960}, Size{450, 1000}, Size{1080, 2520}, Size{800, 900}}) {
        Screen::SetSize(size.width, size.height);
        // Running straight at the coin from near and far.
        for (const float away : {3.0f, 6.0f, 9.0f}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " " << away);
            for (int i = 0; i < 20; ++i) {
                Player().transform().SetPosition(Vector3(coin.x, ground, coin.z - away));
                Player().transform().SetLocalRotation(Quaternion::identity);
                Step();
            }
            ASSERT_TRUE(coins.goSteerHint->activeSelf());
            const Vector3 seen = Camera::main()->WorldToScreenPoint(coin);
            const RectTransform& card = *coins.goSteerHint->GetComponent<RectTransform>();
            EXPECT_FALSE(card.ContainsScreenPoint(Vector2(seen.x, seen.y)));
        }
    }
}

TEST_F(GuideTest, AFallFromTheTutorialPlatformReturnsTheFighterToItsStart) {
    Press();
    Step();
    Release();
    const Vector3 start = scene->guideStartPoint->position();
    Player().transform().SetPosition(start +
                                     Vector3(GroundReach(GuideMapLayout()) + 3, 0, 0));  // past the edge
    StepSeconds(0.5f);
    EXPECT_LT(Player().transform().position().y, start.y - 0.5f);  // falling
    StepSeconds(2);

    EXPECT_FALSE(scene->isGameOver);
    EXPECT_FALSE(scene->uiManager->uiRevive->gameObject().activeSelf());
    EXPECT_FALSE(scene->uiManager->uiEndGame->gameObject().activeSelf());
    EXPECT_TRUE(Player().activeSelf());
    // Back on the platform, running on from the start point.
    const Vector3 now = Player().transform().position();
    EXPECT_LT((now - start).magnitude(), 5.0f);
    EXPECT_GT(now.y, 0.2f);
    EXPECT_TRUE(scene->isGuide);
    EXPECT_TRUE(scene->isPlay);  // the tutorial goes on where it was
}

TEST_F(GuideTest, AnUnsteeredCatStaysOnTheIslandUntilWellDone) {
    // A new player who never steers: taps, waits for the charge, dashes at once, then waits for the panel.
    Press();
    Step();
    Release();
    const float startY = scene->guideStartPoint->position().y;
    float lowest = startY;
    const auto watch = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            lowest = std::min(lowest, Player().transform().position().y);
        }
    };
    watch(5.2f);
    ASSERT_TRUE(Hud().IsFullPowerSkill());
    PointerEventData down;
    Hud().btnSkill->GetComponent<EventTrigger>()->OnPointerDown(down);
    watch(UIGuide::kCompletePanelDelay + 0.1f);
    EXPECT_TRUE(Guide().goCompleteGuide->activeSelf());
    EXPECT_GT(lowest, startY - 0.3f);  // never fell off on the way
}

TEST_F(GuideTest, ADashThatEndsOffTheIslandIsNotWellDone) {
    Press();
    Step();
    Release();
    scene->playerRigid->isKinematic = true;
    StepSeconds(5.2f);
    ASSERT_TRUE(Guide().goStep2->activeSelf());
    PointerEventData down;
    Hud().btnSkill->GetComponent<EventTrigger>()->OnPointerDown(down);
    // The dash carries the cat over the edge.
    scene->playerRigid->isKinematic = false;
    const Vector3 start = scene->guideStartPoint->position();
    Player().transform().SetPosition(start + Vector3(GroundReach(GuideMapLayout()) + 3, 0, 0));
    StepSeconds(UIGuide::kCompletePanelDelay + 0.5f);
    EXPECT_FALSE(Guide().goCompleteGuide->activeSelf()) << "a fall is never well done";
    EXPECT_TRUE(Guide().goFellHint->activeSelf());
    EXPECT_TRUE(scene->uiManager->joystickCanvas->activeSelf()) << "still steering";

    // Back on the island: the dash's step comes again once the skill has charged again.
    scene->playerRigid->isKinematic = true;
    StepSeconds(2);
    EXPECT_TRUE(Guide().goStep2->activeSelf());
    Hud().btnSkill->GetComponent<EventTrigger>()->OnPointerDown(down);
    StepSeconds(UIGuide::kCompletePanelDelay + 0.1f);
    EXPECT_TRUE(Guide().goCompleteGuide->activeSelf());
}

TEST_F(GuideTest, EachCoinIsPickedUpByRunningIntoItAndItsHintGoesWithTheLast) {
    GuideCoins& coins = *scene->gameManager->goGuideMap->GetComponent<GuideCoins>();
    ASSERT_EQ(coins.coins.size(), 3u);
    EXPECT_TRUE(coins.coins[0]->activeSelf());
    EXPECT_FALSE(coins.coins[1]->activeSelf());
    Press();
    Step();
    Release();
    scene->playerRigid->isKinematic = true;
    Step();
    EXPECT_TRUE(coins.goSteerHint->activeSelf());
    for (std::size_t i = 0; i < coins.coins.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 at = coins.coins[i]->transform().position();
        Player().transform().SetPosition(at + Vector3(GuideCoins::kPickUpRadius + 0.3f, 0, 0));
        Step();
        EXPECT_EQ(coins.Collected(), static_cast<int>(i)) << "not yet within reach";
        Player().transform().SetPosition(at + Vector3(GuideCoins::kPickUpRadius - 0.3f, 0, 0));
        Step();
        EXPECT_EQ(coins.Collected(), static_cast<int>(i) + 1);
        EXPECT_FALSE(coins.coins[i]->activeSelf());
        if (i + 1 < coins.coins.size()) {
            EXPECT_TRUE(coins.coins[i + 1]->activeSelf());
        }
    }
    Step();
    EXPECT_FALSE(coins.goSteerHint->activeSelf());
}

TEST_F(GuideTest, TheEdgeWarningComesWellBeforeTheFallAndNeverInTheMiddle) {
    EdgeWarning& warning = *GameObject::Find("EdgeWarning")->GetComponent<EdgeWarning>();
    Press();
    Step();
    Release();
    const Vector3 start = scene->guideStartPoint->position();
    const float reach = GroundReach(GuideMapLayout());
    // Running across the middle: no warning.
    StepSeconds(2);
    EXPECT_FALSE(warning.IsShown());
    // Running straight at the edge from 4 units in, at the first size and grown.
    for (const float grown : {1.0f, 2.5f}) {
        SCOPED_TRACE(grown);
        Player().transform().SetLocalScale({grown, grown, grown});
        Player().transform().SetPosition(Vector3(reach - 4, start.y * grown, 0));
        Player().transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        float warnedAt = -1;
        float fellAt = -1;
        for (int i = 0; i < 6 * 60 && fellAt < 0; ++i) {
            Step();
            if (warnedAt < 0 && warning.IsShown()) {
                warnedAt = Time::time();
                EXPECT_EQ(warning.txtWarning->text, EdgeWarning::kGuideText);
            }
            if (Guide().goFellHint->activeSelf()) {
                fellAt = Time::time();
            }
        }
        ASSERT_GE(warnedAt, 0);
        ASSERT_GE(fellAt, 0);
        EXPECT_GE(fellAt - warnedAt, 1.0f) << "seen at least a second before the fall";
        EXPECT_FALSE(warning.IsShown()) << "gone with the fall";
        StepSeconds(UIGuide::kFellHintSeconds + 0.5f);  // back at the start, the word after the fall gone
    }
}

// A dash covers in half a second what running does in two: the warning comes with the first frame of a
// dash that would carry the cat over, and never with one that ends well inside, during it or after it.
TEST_F(GuideTest, TheEdgeWarningLooksAheadForADashAsFarAsItCarriesTheCat) {
    EdgeWarning& warning = *GameObject::Find("EdgeWarning")->GetComponent<EdgeWarning>();
    Press();
    Step();
    Release();
    const float reach = GroundReach(GuideMapLayout());
    const float y = Player().transform().position().y;
    struct Case {
        float inside;  // from the edge when the dash starts
        bool carriedOver;
    };
    for (const Case c : {Case{5, true}, Case{9, false}}) {
        SCOPED_TRACE(c.inside);
        Player().transform().SetPosition(Vector3(reach - c.inside - 1, y, 0));
        Player().transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        StepSeconds(0.5f);  // running towards the edge, its speed measured
        ASSERT_FALSE(warning.IsShown());
        scene->playerInfor->SkillActive();
        Step();
        EXPECT_EQ(warning.IsShown(), c.carriedOver) << "with the dash's first frame";
        if (!c.carriedOver) {
            for (int i = 0; i < 0.8f * 60; ++i) {  // the dash and a little running after it
                Step();
                EXPECT_FALSE(warning.IsShown()) << i << " frames into the dash";
            }
        }
        StepSeconds(UIGuide::kFellHintSeconds + 2);  // over the edge and back at the start, or run on
    }
}

TEST_F(GuideTest, TheEdgeWarningStaysBelowTheKnockOutCallout) {
    EdgeWarning& warning = *GameObject::Find("EdgeWarning")->GetComponent<EdgeWarning>();
    KnockOutCallout& callout = *scene->gameManager->knockOutCallout;
    Press();
    Step();
    Release();
    engine->AddSystem<UiSystem>();  // lays both out on the screen
    Screen::SetSize(540, 960);
    Player().transform().SetPosition(
        Vector3(GroundReach(GuideMapLayout()) - 3, Player().transform().position().y, 0));
    Player().transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    for (int i = 0; i < 120 && !warning.IsShown(); ++i) {
        Step();
    }
    ASSERT_TRUE(warning.IsShown());
    callout.Show(1.18f);
    const auto top = [](const GameObject& element) {
        Vector3 corners[4];
        element.GetComponent<RectTransform>()->GetWorldCorners(corners);
        return corners[1].y;
    };
    const auto bottom = [](const GameObject& element) {
        Vector3 corners[4];
        element.GetComponent<RectTransform>()->GetWorldCorners(corners);
        return corners[0].y;
    };
    int together = 0;
    for (int i = 0; i < 60 && warning.IsShown() && callout.IsShown(); ++i, ++together) {
        Step();
        const GameObject& badge = warning.goWarning->transform().Find("Badge")->gameObject();
        EXPECT_LT(top(badge), bottom(callout.txtSize->gameObject())) << i;
    }
    EXPECT_GT(together, 10);
}

// The lobby of a first run, laid out on a phone-sized screen, before anything is pressed.
class GuideFromLobbyTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        engine->AddSystem<TweenSystem>();
        engine->AddSystem<UiSystem>();
        Screen::SetSize(540, 960);
        PlayerPrefs::DeleteKey("guide");
        RegisterGameScenes();
        SceneManager::LoadScene(kMainSceneIndex);
        scene = FindSceneController();
        Step(30);  // the lobby has settled and takes taps
    }

    // Press and release on the centre of `element` within one frame.
    void QuickClick(const Component& element) {
        Vector3 corners[4];
        element.GetComponent<RectTransform>()->GetWorldCorners(corners);
        const Vector2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        Input& input = Input::Instance();
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Down, centre});
        input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Up, centre});
        Step();
    }
};

TEST_F(GuideFromLobbyTest, TheClickOnPlayIsNotTheTutorialsFirstTap) {
    QuickClick(*scene->uiManager->uiLobby->btnPlay);
    ASSERT_TRUE(scene->isGuide);
    UIGuide& guide = *scene->uiManager->uiGuide;
    ASSERT_TRUE(guide.gameObject().activeInHierarchy());
    Step(30);
    EXPECT_TRUE(guide.goStep1->activeSelf());  // the hint stays until the player taps
    EXPECT_FALSE(scene->isPlay);
    EXPECT_TRUE(scene->playerRigid->isKinematic);

    Input& input = Input::Instance();
    input.InjectPointer({kMousePointerId, PointerButton::Left, PointerPhase::Down, {270, 600}});
    Step();
    EXPECT_FALSE(guide.goStep1->activeSelf());
    EXPECT_TRUE(scene->isPlay);
}

}  // namespace
}  // namespace bumpfall
