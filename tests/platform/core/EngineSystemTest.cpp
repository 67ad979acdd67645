/*
 * Pins down the order in which one engine frame calls its systems and the component hooks. A
 * system, a component and a routine all append to one shared journal, and the test compares the
 * journal of a single frame with the full expected sequence.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

using ::testing::ElementsAre;

struct Journal {
    std::vector<std::string> lines;
};

struct LateSystem : EngineSystem {
    explicit LateSystem(Journal& j) : journal(j) {}
    void OnFrameStart() override { journal.lines.push_back("late system"); }
    Journal& journal;
};

struct RecordingSystem : EngineSystem {
    explicit RecordingSystem(Journal& j) : journal(j) {}
    void OnFrameStart() override {
        journal.lines.push_back("input");
        // Adds a system while the engine is going through its systems. The new one must still get
        // OnFrameStart in this same frame, so that walk has to cope with the list growing under
        // it.
        if (!Engine::Current().GetSystem<LateSystem>()) {
            Engine::Current().AddSystem<LateSystem>(journal);  // created on first use, mid-frame
        }
    }
    void OnFixedStep(float dt) override {
        // to_string gives "0.020000" for 0.02, and the first four characters leave "0.02".
        journal.lines.push_back("step " + std::to_string(dt).substr(0, 4));
    }
    void OnBeforeLateUpdate() override { journal.lines.push_back("before late"); }
    void OnAfterLateUpdate() override { journal.lines.push_back("after late"); }
    void OnRender(RenderStage stage) override {
        journal.lines.push_back("render " + std::to_string(int(stage)));
    }
    Journal& journal;
};

struct Hooks : Component {
    // Must be set before the first frame, because the hooks use it unchecked.
    Journal* journal = nullptr;
    void FixedUpdate() override { journal->lines.push_back("FixedUpdate"); }
    void Update() override { journal->lines.push_back("Update"); }
    void LateUpdate() override { journal->lines.push_back("LateUpdate"); }
    void OnGUI() override { journal->lines.push_back("OnGUI"); }
};

TEST(EngineSystems, AreCalledInTheFrameOrderAroundTheComponentHooks) {
    Journal journal;
    Engine engine;
    engine.AddSystem<RecordingSystem>(journal);
    Hooks* hooks = GameObject::Create("h")->AddComponent<Hooks>();
    hooks->journal = &journal;
    // With a delay of zero the routine still finishes in this frame, after Update and before the
    // late update.
    hooks->StartRoutine(DelayedCall([&] { journal.lines.push_back("routine"); }, 0.0f));

    engine.StepFrame(0.02f);
    EXPECT_THAT(journal.lines, ElementsAre("input", "late system", "FixedUpdate", "step 0.02", "Update",
                                           "routine", "before late", "LateUpdate", "after late", "render 0",
                                           "render 1", "render 2", "OnGUI", "render 3"));
}

}  // namespace
}  // namespace bumpfall
