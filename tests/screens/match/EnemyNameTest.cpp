/*
 * Checks the name tags over the fighters at two levels. The TagScene tests build just a generator,
 * a stand-alone enemy and a HUD object, and look at batching, the match of flag and name, and when
 * a tag shows. The later tests start whole matches through MatchFixture and check where a tag lies
 * on the screen, that each enemy of a large match has one, and what the player's own tag shows by
 * default. In both, a tag is first bound to its enemy and then follows it as frames are stepped.
 */
#include "match/EnemyName.h"

#include <gtest/gtest.h>

#include <string>

#include "flags/FlagAtlas.h"
#include "flags/FlagSprites.h"
#include "match/CameraController.h"
#include "match/EnemyMovement.h"
#include "match/EnemyNameGenerator.h"
#include "match/ListName.h"
#include "match/PlayerName.h"
#include "online/CountryFlags.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "screens/match/MatchFixture.h"
#include "ui/NameTag.h"

namespace bumpfall {
namespace {

// Name lists in which every country's only name is its own code, so a tag's name tells its flag.
std::string CodeNamedLists() {
    // The opening brace alone has size 1, so only entries after the first get a comma: codes "us"
    // and "fr" would give {"us":["us"],"fr":["fr"]}.
    std::string json = "{";
    for (std::string_view code : kFlagCodes) {
        json += (json.size() > 1 ? ",\"" : "\"") + std::string(code) + "\":[\"" + std::string(code) + "\"]";
    }
    return json + "}";
}

// The smallest scene a tag can work in. Flags and name lists are ready before the generator is
// created, and the enemy has the children that a tag's target is taken from.
struct TagScene : testing_ui::UiTestScene {
    TagScene() {
        CountryFlags::LoadFlags(FlagSprites());
        names = root->AddComponent<ListName>();
        names->allName = CodeNamedLists();
        {
            // Fields set before the generator wakes, as in a scene build.
            ConstructionScope build(engine);
            GameObject* tags = engine.CreateGameObject("EnemyNameGenerator");
            tags->transform().SetParent(&root->transform(), false);
            generator = tags->AddComponent<EnemyNameGenerator>();
            generator->listName = names;
            generator->tagTemplate = BuildEnemyNameTag;
        }
        hud = engine.CreateGameObject("UIGamePlay");
        enemy = engine.CreateGameObject("Enemy");
        movement = enemy->AddComponent<EnemyMovement>();
        // Disabled so that the component's own updates leave lastTimeActiveSkill as a test sets
        // it.
        movement->SetEnabled(false);
        // Three children, because Head() takes the one at index 2.
        for (int i = 0; i < 3; ++i) {
            engine.CreateGameObject("Part")->transform().SetParent(&enemy->transform(), false);
        }
    }
    GameObject* Head() const { return &enemy->transform().GetChild(2)->gameObject(); }

    ListName* names = nullptr;
    EnemyNameGenerator* generator = nullptr;
    GameObject* hud = nullptr;
    GameObject* enemy = nullptr;
    EnemyMovement* movement = nullptr;
};

TEST(EnemyNameTest, TagsComeInHiddenBatchesOfTwenty) {
    TagScene scene;
    ASSERT_EQ(scene.generator->listEnemyName.size(), 20u);
    EXPECT_FALSE(scene.generator->listEnemyName[19]->gameObject().activeSelf());
    EXPECT_EQ(scene.generator->listEnemyName[0]->listNameScr, scene.names);
    // Index 19 is the last of the first batch, so asking for it must not grow the list.
    EXPECT_EQ(scene.generator->GetEnemyName(19), scene.generator->listEnemyName[19]);
    EXPECT_EQ(scene.generator->listEnemyName.size(), 20u);

    EnemyName* twentieth = scene.generator->GetEnemyName(20);  // the 34-enemy match's second batch
    EXPECT_EQ(scene.generator->listEnemyName.size(), 40u);
    EXPECT_EQ(twentieth, scene.generator->listEnemyName[20]);

    // Binding is what activates a tag; until then it waits hidden, and DisActive hides it again.
    twentieth->UpdateNameAndEnemyTarget(scene.hud, scene.Head(), nullptr);
    EXPECT_TRUE(twentieth->gameObject().activeSelf());
    scene.generator->DisActive();
    EXPECT_FALSE(twentieth->gameObject().activeSelf());
}

TEST(EnemyNameTest, ABoundTagShowsAFlagAndANameOfTheSameCountry) {
    TagScene scene;
    Random::InitState(3);
    for (int i = 0; i < 30; ++i) {
        // Thirty rounds over twenty tags: the first ten are bound a second time, so a reused tag
        // must change flag and name together.
        EnemyName* tag = scene.generator->GetEnemyName(i % 20);
        tag->UpdateNameAndEnemyTarget(scene.hud, scene.Head(), nullptr);
        const std::string& code = tag->txtName->text;
        const std::shared_ptr<Sprite> flag = CountryFlags::GetFlag(code);
        // Makes sure the lookup found this very country's flag, or the comparison of the uvRects
        // below would prove nothing.
        ASSERT_EQ(flag->name, code);
        EXPECT_EQ(tag->imgFlag->uvRect, flag->uvRect) << code;
    }
}

TEST(EnemyNameTest, TagShowsWithTheHudAndItsEnemyAndMetersTheSkill) {
    TagScene scene;
    EnemyName* tag = scene.generator->GetEnemyName(0);
    tag->UpdateNameAndEnemyTarget(scene.hud, scene.Head(), nullptr);
    // The meter fills as this value runs down: 4 gives 0.6, which is 1 - 4 / 10, and a value below
    // zero gives exactly 1, not more.
    scene.movement->lastTimeActiveSkill = 4;
    scene.Frames(1);
    EXPECT_TRUE(tag->goContainer->activeSelf());
    EXPECT_FLOAT_EQ(tag->imgPowerFill->fillAmount, 0.6f);

    scene.movement->lastTimeActiveSkill = -1;  // ready: a full meter
    scene.Frames(1);
    EXPECT_FLOAT_EQ(tag->imgPowerFill->fillAmount, 1);

    scene.hud->SetActive(false);  // the lobby's attract mode, or after the match
    scene.Frames(1);
    EXPECT_FALSE(tag->goContainer->activeSelf());
    // The HUD comes back first, so that the inactive enemy alone is the reason the tag hides in
    // the last check.
    scene.hud->SetActive(true);
    scene.enemy->SetActive(false);  // knocked out, back in the pool
    scene.Frames(1);
    EXPECT_FALSE(tag->goContainer->activeSelf());
}

}  // namespace
}  // namespace bumpfall

namespace bumpfall {
namespace {

using EnemyNameMatchTest = MatchFixture;

// The tag sits just over its cat's head at any size, and goes when the cat leaves the picture.
TEST_F(EnemyNameMatchTest, TheTagSitsOnItsCatsHeadAndGoesWithTheCatOffTheScreen) {
    StartMatch(4);
    FreezeFighters();
    // Puts the player at the origin, so the fixed positions used below lie at known places in the
    // camera's view.
    Player().transform().SetPosition(Vector3(0, 0.55f, 0));
    StepSeconds(2);  // the camera settles behind the cat
    const EnemyName& tag = *scene->uiManager->enemyNameGenerator->listEnemyName[0];
    // The checks below move enemy 0, so the first tag has to be the one bound to it.
    ASSERT_EQ(tag.Enemy(), &Enemy(0));
    Camera& camera = *scene->cameraController->mainCamera;
    Transform& cat = Enemy(0).transform();
    Enemy(0).information->countKill = 1;  // a cat without knock-outs is kept at scale 1
    for (const float scale : {1.25f, 2.5f}) {
        SCOPED_TRACE(scale);
        cat.SetLocalScale(Vector3::one * scale);
        cat.SetPosition(Vector3(0.5f, 0.55f, 7));
        Step(2);
        ASSERT_TRUE(tag.goContainer->activeInHierarchy());
        // The ears' tips are 0.65 over the centre at scale 1: the tag's foot is just above them.
        const float head = camera.WorldToScreenPoint(cat.position() + Vector3::up * (0.65f * scale)).y;
        // The power meter is the lowest part measured, and y is the lower edge of its bounds.
        const float foot = tag.imgPowerFill->ScreenBounds().y;
        // The cat's height in pixels, from 0.5 below its centre to 0.65 above it, times the scale:
        // at 2.5 that is 2.875 world units. Measuring the gap against it makes one limit serve
        // both sizes.
        const float drawn = head - camera.WorldToScreenPoint(cat.position() - Vector3::up * (0.5f * scale)).y;
        EXPECT_GT(foot, head);
        EXPECT_LT(foot, head + 0.2f * drawn) << "no more than a fifth of the cat's height above it";
    }
    // Back to the first size, so that no part of a large cat reaches into the picture from the
    // places below.
    cat.SetLocalScale(Vector3::one);
    const Vector3 away[] = {
        {12, 0.55f, 7}, {-12, 0.55f, 7}, {0.5f, 0.55f, -8}};  // the sides, behind the camera
    for (const Vector3& where : away) {
        cat.SetPosition(where);
        Step(2);
        EXPECT_FALSE(tag.goContainer->activeInHierarchy()) << where.x << " " << where.z;
    }
}

// Tags come in batches of 20, so 34 enemies need two batches, 40 tags. Tags 0 to 33 are bound in
// the order of the enemies, and the spare ones from 34 on stay hidden.
TEST_F(EnemyNameMatchTest, TheLargeMatchTagsEveryEnemyWithAFlagAndAName) {
    StartMatch(34);
    EnemyNameGenerator& tags = *scene->uiManager->enemyNameGenerator;
    ASSERT_EQ(tags.listEnemyName.size(), 40u) << "a second batch for tags 20 to 33";
    for (int i = 0; i < 34; ++i) {
        const EnemyName& tag = *tags.listEnemyName[static_cast<size_t>(i)];
        EXPECT_TRUE(tag.gameObject().activeSelf()) << i;
        EXPECT_FALSE(tag.txtName->text.empty()) << i;
        EXPECT_NE(tag.imgFlag->sprite, nullptr) << i;
        EXPECT_EQ(tag.Enemy(), &Enemy(i));
    }
    EXPECT_FALSE(tags.listEnemyName[34]->gameObject().activeSelf());
}

}  // namespace
}  // namespace bumpfall

namespace bumpfall {
namespace {

using PlayerNameTagTest = MatchFixture;

TEST_F(PlayerNameTagTest, APlayerWithoutAChosenNameShowsTheDefaultNameOverTheFighter) {
    StartMatch(12);
    const PlayerName& tag = *scene->uiManager->playerName;
    EXPECT_EQ(tag.txtName->text, PlayerName::NameDefault());
    // Without a chosen country the flag is that of "us"; flags are compared by their uvRect.
    EXPECT_EQ(tag.imgFlag->uvRect, CountryFlags::GetFlag("us")->uvRect);
    EXPECT_TRUE(tag.txtName->gameObject().activeSelf());

    // Hiding the fighter must hide the name with the next step.
    Player().SetActive(false);  // fallen
    Step();
    EXPECT_FALSE(tag.txtName->gameObject().activeSelf());
}

}  // namespace
}  // namespace bumpfall
