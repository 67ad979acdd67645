/*
 * Runs an animator through a hand-built controller with two layers and checks which state each
 * layer is in after triggers, finished clips and hiding the object. The clips are scale tweens, so
 * their progress can be read from the object's local scale. AnimatorScene sets up the engine, the
 * tween system and the animated object, and Frames moves them on in steps of 0.02 s.
 */
#include "platform/ui/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"

namespace bumpfall {
namespace {

// A clip lasts 0.2 s, ten frames of 0.02 s, so the 12 frames the tests step are enough to end one.
Tween Grow(GameObject& g, float to) {
    return TweenScale(g.transform(), to, 0.2f).SetEase(Ease::Linear);
}

// Layer 0: "Idle" (still, default) → "Show" on the trigger "Show" from anywhere, → "Hide" on "Hide" only
// from "Show"; "Hide" goes on to "Gone" when its clip ends. Layer 1: "Calm" → "Shake" on "Shake".
std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer main;
    main.defaultState = "Idle";
    main.states = {{"Idle", nullptr, ""},
                   {"Show", [](GameObject& g) { return Grow(g, 2); }, ""},
                   {"Hide", [](GameObject& g) { return Grow(g, 0.5f); }, "Gone"},
                   {"Gone", nullptr, ""}};
    // An entry names the trigger, the state it leaves and the state it enters; an empty middle
    // name means any state.
    main.transitions = {{"Show", "", "Show"}, {"Hide", "Show", "Hide"}};
    AnimatorLayer shake;
    shake.defaultState = "Calm";
    shake.states = {{"Calm", nullptr, ""}, {"Shake", [](GameObject& g) { return Grow(g, 1.2f); }, "Calm"}};
    shake.transitions = {{"Shake", "", "Shake"}};
    c->layers = {main, shake};
    return c;
}

struct AnimatorScene {
    AnimatorScene() {
        engine.AddSystem<TweenSystem>();
        object = GameObject::Create("Lock");
        ConstructionScope scope(engine);
        animator = object->AddComponent<Animator>();
        animator->controller = Controller();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(0.02f);
        }
    }
    Engine engine;
    GameObject* object;
    Animator* animator;
};

TEST(AnimatorTest, TriggersMoveEachLayerAndClipsCanLeadOn) {
    AnimatorScene s;
    std::vector<std::string> ended;
    s.animator->OnClipEnd("Hide", [&] { ended.push_back("Hide"); });
    s.Frames(1);
    EXPECT_TRUE(s.animator->IsInState(0, "Idle"));
    EXPECT_TRUE(s.animator->IsInState(1, "Calm"));

    s.animator->SetTrigger("Hide");  // no way from Idle: waits
    EXPECT_TRUE(s.animator->IsInState(0, "Idle"));
    s.animator->SetTrigger("Show");  // and the waiting "Hide" leaves "Show" at once
    EXPECT_TRUE(s.animator->IsInState(0, "Hide"));
    s.Frames(12);
    // "Show" was left before a frame could play its clip, so the scale goes to 0.5 and not to 2.
    EXPECT_FLOAT_EQ(s.object->transform().localScale().x, 0.5f);
    EXPECT_TRUE(s.animator->IsInState(0, "Gone"));
    EXPECT_EQ(ended, std::vector<std::string>{"Hide"});

    s.animator->SetTrigger("Shake");
    EXPECT_TRUE(s.animator->IsInState(1, "Shake"));
    EXPECT_TRUE(s.animator->IsInState(0, "Gone"));  // layers are independent
    s.Frames(12);
    EXPECT_TRUE(s.animator->IsInState(1, "Calm"));
}

TEST(AnimatorTest, ShowingTheObjectAgainStartsFromTheDefaultState) {
    AnimatorScene s;
    s.Frames(1);
    s.animator->Play("Show");
    // Three frames are 0.06 s, so the object is hidden in the middle of the 0.2 s clip.
    s.Frames(3);
    s.object->SetActive(false);
    const float scale = s.object->transform().localScale().x;
    // 20 frames would have been enough to finish the clip, so an unchanged scale means it really
    // stopped.
    s.Frames(20);
    EXPECT_FLOAT_EQ(s.object->transform().localScale().x, scale);  // the clip stopped where it stood
    s.object->SetActive(true);
    EXPECT_TRUE(s.animator->IsInState(0, "Idle"));
    // "Idle" has no clip, and the interrupted "Show" must not resume.
    EXPECT_FALSE(s.animator->IsPlaying(0));
}

}  // namespace
}  // namespace bumpfall
