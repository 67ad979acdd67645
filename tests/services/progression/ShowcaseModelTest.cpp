/*
 * Drives the swipe-to-spin showcase, the self-turning model and the scarf grid through real engine
 * frames. ShowcaseScene owns an engine with a camera and a model; its Pointer injects one pointer
 * event and steps one frame, so the component has handled the event before a test reads accel. The
 * tests of the other two components build a bare engine with no camera or pointer input. Expected
 * values follow from pixel offsets, frame times and the components' public fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "inventory/ModelRotateItSelf.h"
#include "inventory/RotateShowCase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "progression/ListingScreenshotModel.h"

namespace bumpfall {
namespace {

// Half of the 540 by 960 screen that ShowcaseScene sets. The collider test relies on this point
// lying over the model, so the two must change together.
constexpr Vector2 kCentre{270, 480};

// A model on show in front of a camera; the interface system feeds it the pointer.
struct ShowcaseScene {
    ShowcaseScene() {
        Screen::SetSize(540, 960);
        engine.AddSystem<UiSystem>();
        GameObject* camera = engine.CreateGameObject("Camera");
        camera->transform().SetLocalPosition({0, 0, -10});
        cam = camera->AddComponent<Camera>();
        model = engine.CreateGameObject("Model");
        showcase = model->AddComponent<RotateShowCase>();
        showcase->cam = cam;
    }

    void Frame(float dt = 1.0f / 60) { engine.StepFrame(dt); }
    // Each call also lets 1/60 s pass, so a spin already present is damped once per event.
    void Pointer(PointerPhase phase, Vector2 at) {
        Input::Instance().InjectPointer({0, PointerButton::Left, phase, at});
        Frame();
    }

    Engine engine;
    Camera* cam = nullptr;
    GameObject* model = nullptr;
    RotateShowCase* showcase = nullptr;
};

TEST(RotateShowCase, SwipesSpinByTheirDistanceOnceTheyPassTheThreshold) {
    struct Case {
        const char* name;
        // Copied to detectSwipeOnlyAfterRelease; when true the moves add no spin and the whole
        // swipe is counted at the release.
        bool releaseOnly;
        std::vector<float> moves;  // x offsets from the touch point, one per frame
        float afterMoves;
        // Compared in the release-only row; the other rows expect accel after one more frame of
        // damping instead.
        float afterRelease;  // released where the last move was
    };
    // Distance counts from the touch point, not from the last move: 15 then 25 gives -25 although
    // the second step is only 10 pixels, and three steps of 8 add up to -24. Moving right gives a
    // negative accel, and 2000 pixels is cut to -1000.
    const Case cases[] = {
        {"15 pixels are not a swipe; 25 are", false, {15, 25}, -25, -25},
        {"a slow drag builds up", false, {8, 16, 24}, -24, -24},
        {"a swipe to the left spins the other way", false, {-30}, 30, 30},
        {"the spin is limited", false, {2000}, -1000, -1000},
        {"only on release", true, {15, 25}, 0, -25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowcaseScene scene;
        scene.showcase->detectSwipeOnlyAfterRelease = c.releaseOnly;
        scene.Pointer(PointerPhase::Down, kCentre);
        for (float dx : c.moves) {
            scene.Pointer(PointerPhase::Move, {kCentre.x + dx, kCentre.y});
        }
        EXPECT_FLOAT_EQ(scene.showcase->accel, c.afterMoves);
        // The release frame damps what the moves gave before it adds the release's own swipe.
        const float damped = scene.showcase->accel * (1 - scene.showcase->factorRotateForce / 60);
        scene.Pointer(PointerPhase::Up, {kCentre.x + c.moves.back(), kCentre.y});
        // With a loss of 40 % per second, -25 becomes -25 * (1 - 0.4 / 60), about -24.83. In the
        // release-only row accel was 0, so damping takes nothing and the full -25 remains.
        EXPECT_NEAR(scene.showcase->accel, c.releaseOnly ? c.afterRelease : damped, 1e-3f);
    }
}

TEST(RotateShowCase, AMouseMovingWithoutAPressDoesNotSpin) {
    ShowcaseScene scene;
    // A click elsewhere, then the mouse hovers across the model and is released nowhere.
    scene.Pointer(PointerPhase::Down, kCentre);
    scene.Pointer(PointerPhase::Up, kCentre);
    // If the finished press still counted as a starting point, these 200 pixels would be far past
    // the threshold and would spin the model.
    scene.Pointer(PointerPhase::Move, {kCentre.x + 200, kCentre.y});
    scene.Pointer(PointerPhase::Up, {kCentre.x + 300, kCentre.y});
    EXPECT_EQ(scene.showcase->accel, 0);
}

TEST(RotateShowCase, TheSpinTurnsTheModelAndDiesDown) {
    ShowcaseScene scene;
    scene.showcase->accel = 1000;
    scene.Frame(0.01f);
    // 40 % per second at first: 4 degrees per second off in a hundredth of a second.
    EXPECT_FLOAT_EQ(scene.showcase->accel, 996);
    // 1000 * 0.01 s = 10 degrees, so the turn uses accel as it was before damping; turning by 996
    // would give 9.96 and miss the tolerance.
    EXPECT_NEAR(scene.model->transform().localRotation().eulerAngles().y, 10, 1e-3f);
    // A purely proportional loss would not reach zero: 996 * 0.96^300 is still about 0.005. The
    // exact zero expected below therefore needs small remainders to be cut off. The bound keeps
    // the loop from running forever if that stops working.
    for (int i = 0; i < 300 && scene.showcase->accel != 0; ++i) {
        scene.Frame(0.1f);
    }
    EXPECT_EQ(scene.showcase->accel, 0);
}

TEST(RotateShowCase, WithTheColliderTriggerOnlySwipesBegunOnAColliderSpin) {
    ShowcaseScene scene;
    PhysicsSystem::Of(scene.engine);
    scene.model->AddComponent<SphereCollider>()->radius = 1;
    scene.showcase->isTriggerByCollider = true;
    scene.Frame();

    const Vector2 outside{20, 20};
    // The 100 pixels that follow would be enough for a swipe, so the zero below shows that the
    // starting point decides.
    scene.Pointer(PointerPhase::Down, outside);
    scene.Pointer(PointerPhase::Move, {outside.x + 100, outside.y});
    scene.Pointer(PointerPhase::Up, {outside.x + 100, outside.y});
    EXPECT_EQ(scene.showcase->accel, 0);

    scene.Pointer(PointerPhase::Down, kCentre);
    scene.Pointer(PointerPhase::Move, {kCentre.x + 100, kCentre.y});
    EXPECT_FLOAT_EQ(scene.showcase->accel, -100);
    scene.Pointer(PointerPhase::Up, {kCentre.x + 100, kCentre.y});
    EXPECT_FALSE(scene.showcase->isStartRotate);
}

TEST(RotateShowCase, ShowingTheModelAgainStopsTheSpin) {
    ShowcaseScene scene;
    scene.showcase->accel = 500;
    // No frame is stepped here, so the reset has to happen within the SetActive calls; damping
    // cannot explain it.
    scene.model->SetActive(false);
    scene.model->SetActive(true);
    EXPECT_EQ(scene.showcase->accel, 0);
}

TEST(ModelRotateItSelf, TurnsAtItsSpeedAboutItsOwnAxes) {
    Engine engine;
    GameObject* model = engine.CreateGameObject("Model");
    model->transform().SetLocalEulerAngles({0, 0, 90});  // lying on its side
    model->AddComponent<ModelRotateItSelf>();
    for (int i = 0; i < 10; ++i) {
        engine.StepFrame(0.05f);
    }
    // Half a second at 60 degrees per second about the model's own up axis, which points along -x.
    const Quaternion expected = Quaternion::Euler(0, 0, 90) * Quaternion::AngleAxis(30, Vector3::up);
    // AngleAxis stands on the right of the product to turn in the model's own frame. With the
    // factors swapped it would turn about the parent's up axis and miss by far more than 0.01
    // degrees.
    EXPECT_LT(Quaternion::Angle(model->transform().localRotation(), expected), 0.01f);
}

TEST(ListingScreenshotModel, LaysTheScarvesOutTopRowHighestAndStopsWhenTheyRunOut) {
    Engine engine;
    GameObject* holder = engine.CreateGameObject("Holder");
    // Instances start inactive, so the activeSelf check below proves that the listing switches
    // them on.
    auto scarf = [](const char* name) {
        return std::make_shared<const Prefab>(Prefab{name, [name](Transform& parent) {
                                                         GameObject* go = GameObject::Create(name);
                                                         go->transform().SetParent(&parent, false);
                                                         go->SetActive(false);
                                                         return go;
                                                     }});
    };
    GameObject* host = engine.CreateGameObject("Listing");
    auto* listing = host->AddComponent<ListingScreenshotModel>();
    listing->arrayScarf = {scarf("Scarf_00"), scarf("Scarf_01"), scarf("Scarf_02")};
    for (const char* id : {"02", "01", "77"}) {
        InventoryDataItem item;
        item.type = SkinType::Scarf;
        item.id = id;
        listing->listItemScarf.push_back(item);
    }
    listing->row = 2;
    listing->collum = 2;
    listing->holder = &holder->transform();
    // The layout is built during this frame, so the templates, items, grid size and holder must be
    // set before it.
    engine.StepFrame(1.0f / 60);

    // Three items in a 2 by 2 grid fill row 0 and leave one for row 1, which stays short instead
    // of being padded. These sizes are asserted because the checks below index into the rows.
    ASSERT_EQ(listing->listItem.size(), 2u);
    ASSERT_EQ(listing->listItem[0].size(), 2u);
    ASSERT_EQ(listing->listItem[1].size(), 1u);
    EXPECT_EQ(listing->listItem[0][0]->name, "Scarf_02");
    EXPECT_EQ(listing->listItem[1][0]->name, "Scarf_00");  // no template ends with "77"
    EXPECT_TRUE(listing->listItem[0][1]->activeSelf());
    const Vector3 p = listing->listItem[0][1]->transform().localPosition();
    // Rows are 5 units apart and go downwards: row 0 is at y = 10 and row 1 at y = 5.
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_FLOAT_EQ(listing->listItem[1][0]->transform().localPosition().y, 5);
}

}  // namespace
}  // namespace bumpfall
