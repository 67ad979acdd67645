/*
 * Fixes the order and timing of the component lifecycle: waking, enabling, starting, updating,
 * disabling and destroying. Recorder components write each hook they receive into a journal as
 * "name:Hook", and the tests change the object tree between or during frames and compare what was
 * written. Later tests cover objects built inside a ConstructionScope, engine shutdown, and the
 * compile-time detection of the hooks a component overrides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Recorder.h"

namespace bumpfall {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;

constexpr float kFrame = 0.02f;  // one fixed step per frame

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the engine, which records its shutdown
    Engine engine;

    // Returns the lines so far and leaves the journal empty, so each expectation sees only what
    // happened since the last call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtAddThenStartBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(journal, "a");
    // No frame has run yet: both hooks fire inside AddComponent when the object is active.
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable"));

    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsInTheNextPhase) {
    GameObject* go = GameObject::Create("a");
    auto* a = go->AddComponent<Recorder>(journal, "a");
    engine.StepFrame(kFrame);
    Take();
    bool added = false;
    a->onUpdate = [&] {
        // exchange returns the old value, so only the first Update adds a component and later ones
        // do nothing.
        if (!std::exchange(added, true)) {
            go->AddComponent<Recorder>(journal, "b");
        }
    };
    engine.StepFrame(kFrame);
    // "b" missed the Update phase that was under way when it was added, but it is started in time
    // for the LateUpdate of the same frame.
    EXPECT_THAT(Take(), ElementsAre("a:FixedUpdate", "a:Update", "b:Awake", "b:OnEnable", "b:Start",
                                    "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationDisablesActiveDescendantsAndReactivationDoesNotAwakeAgain) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    GameObject* hidden = GameObject::Create("h");
    child->transform().SetParent(&parent->transform());
    hidden->transform().SetParent(&child->transform());
    // Switched off before its component is added, so that component has not been woken and stays
    // out of the journal until its own first activation.
    hidden->SetActive(false);
    parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    hidden->AddComponent<Recorder>(journal, "h");
    EXPECT_THAT(Take(), ElementsAre("p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"));

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // Deactivating the parent leaves the child's own flag alone, which is how reactivation knows
    // to bring "c" back but not "h".
    EXPECT_TRUE(child->activeSelf());
    EXPECT_THAT(Take(), ElementsAre("p:OnDisable", "c:OnDisable"));
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), IsEmpty());

    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p:OnEnable", "c:OnEnable"));
    EXPECT_FALSE(hidden->activeInHierarchy());

    hidden->SetActive(true);  // first activation: Awake now
    EXPECT_THAT(Take(), ElementsAre("h:Awake", "h:OnEnable"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDeactivates) {
    GameObject* inactive = GameObject::Create("off");
    inactive->SetActive(false);
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(journal, "a");
    Take();
    go->transform().SetParent(&inactive->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_THAT(Take(), ElementsAre("a:OnDisable"));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakenedButNotStartedUntilEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* a = go->AddComponent<Recorder>(journal, "a");
    // Disabled after Awake but before any frame, so Start is still owed and comes with the first
    // frame after enabling.
    a->SetEnabled(false);
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable"));

    a->SetEnabled(true);
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), ElementsAre("a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform().SetParent(&parent->transform());
    auto* p = parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    engine.StepFrame(kFrame);
    Take();

    // The parent updates first, so by the time the child's turn comes it is already doomed and
    // gets no Update either.
    p->onUpdate = [&] { Object::Destroy(parent); };
    engine.StepFrame(kFrame);
    // The doomed subtree gets no LateUpdate; the objects are gone after the frame.
    EXPECT_THAT(Take(), ElementsAre("p:FixedUpdate", "c:FixedUpdate", "p:Update", "p:OnDisable",
                                    "c:OnDisable", "p:OnDestroy", "c:OnDestroy"));
    EXPECT_EQ(engine.objectCount(), 0);
}

TEST_F(LifecycleTest, ChildMovedOutOfADoomedSubtreeBeforeTheFrameEndsSurvives) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform().SetParent(&parent->transform());
    auto* p = parent->AddComponent<Recorder>(journal, "p");
    child->AddComponent<Recorder>(journal, "c");
    engine.StepFrame(kFrame);
    Take();

    p->onUpdate = [&] {
        Object::Destroy(parent);
        // Which objects die is settled at the end of the frame by the tree as it is then, not at
        // the call to Destroy. A child moved out after the call therefore lives on.
        child->transform().SetParent(nullptr);
    };
    engine.StepFrame(kFrame);
    EXPECT_EQ(engine.objectCount(), 1);
    // Discards the lines of the frame in which the parent died; the next frame shows the child
    // still getting its hooks.
    Take();
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), ElementsAre("c:FixedUpdate", "c:Update", "c:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("a");
    auto* a = go->AddComponent<Recorder>(journal, "a");
    auto* b = go->AddComponent<Recorder>(journal, "b");
    Take();
    Object::Destroy(a);
    Object::Destroy(a);  // twice is harmless
    engine.StepFrame(kFrame);
    // "a" was destroyed before its first frame, so it never starts, yet it was awake and enabled
    // and so gets both closing hooks, once each despite the two calls.
    EXPECT_THAT(Take(), ElementsAre("b:Start", "b:FixedUpdate", "b:Update", "b:LateUpdate", "a:OnDisable",
                                    "a:OnDestroy"));
    EXPECT_EQ(go->componentCount(), 1);
    EXPECT_EQ(go->GetComponent<Recorder>(), b);
}

TEST_F(LifecycleTest, NeverActiveObjectIsDestroyedWithoutHooks) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    // The object is already inactive here, so Awake does not run, and a component that was never
    // woken gets no OnDestroy.
    go->AddComponent<Recorder>(journal, "a");
    Object::Destroy(go);
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(engine.objectCount(), 0);
}

TEST_F(LifecycleTest, ConstructionScopeHoldsAwakeUntilFieldsAreSet) {
    struct NeedsTarget : Component {
        GameObject* target = nullptr;
        bool sawTarget = false;
        void Awake() override { sawTarget = target != nullptr; }
    };
    NeedsTarget* component = nullptr;
    {
        // Awake waits until this scope closes. Without it, Awake would run inside AddComponent,
        // before target is assigned, and sawTarget would stay false.
        ConstructionScope scope(engine);
        GameObject* go = GameObject::Create("a");
        component = go->AddComponent<NeedsTarget>();
        component->target = go;
        EXPECT_FALSE(component->sawTarget);
    }
    EXPECT_TRUE(component->sawTarget);
}

TEST_F(LifecycleTest, ObjectLeftInactiveByABuilderAwakesOnItsFirstActivation) {
    GameObject* go = nullptr;
    {
        ConstructionScope scope(engine);
        go = GameObject::Create("fighter");
        go->AddComponent<Recorder>(journal, "f");
        // Switched off while Awake is still held back, so closing the scope wakes nothing and the
        // whole sequence starts at the later SetActive(true).
        go->SetActive(false);
    }
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(), IsEmpty());
    go->SetActive(true);
    engine.StepFrame(kFrame);
    EXPECT_THAT(Take(),
                ElementsAre("f:Awake", "f:OnEnable", "f:Start", "f:FixedUpdate", "f:Update", "f:LateUpdate"));
}

TEST(EngineShutdown, DestroysPersistentObjectsToo) {
    std::vector<std::string> journal;
    {
        Engine engine;
        GameObject* go = GameObject::Create("a");
        go->AddComponent<Recorder>(journal, "a");
        Object::DontDestroyOnLoad(go);
        // Drops the Awake and OnEnable lines, leaving only what the engine's destructor causes at
        // the closing brace, with no frame run.
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnDestroy"));
}

struct OnlyUpdate : Component {
    void Update() override {}
};
class PrivateLateUpdate : public Component {
    // Private on purpose of the check: the override must be detected even though code outside the
    // class cannot name it.
    void LateUpdate() override {}
};
static_assert(HooksOf<OnlyUpdate>() == kHookUpdate);
// The hooks that Component itself declares do not count, only overrides of them, so the base type
// yields an empty mask.
static_assert(HooksOf<Component>() == 0);
static_assert(HooksOf<PrivateLateUpdate>() == kHookLateUpdate);

}  // namespace
}  // namespace bumpfall
