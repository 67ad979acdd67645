/*
 * Checks scene loading: what is destroyed, what survives, and at what point in a frame the switch
 * takes place. The fixture registers two scenes whose build functions create a persistent Keeper
 * and a Recorder, and the Recorders write their hooks to one shared journal. A load made between
 * frames acts at once, one made inside a frame waits for its end, and an asynchronous one advances
 * with the frames until activation is allowed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Recorder.h"
#include "platform/core/SceneManager.h"

namespace bumpfall {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

// A persistent singleton, one per engine as the game's are: the first live instance wins, later
// ones destroy their own object.
struct Keeper : Component {
    static inline EngineLocal<Keeper*> Instance;
    // Shared by all tests in the process, so SetUp resets it.
    static inline int awakes = 0;
    int starts = 0;
    void Awake() override {
        ++awakes;
        // A duplicate leaves before it can replace Instance or mark itself persistent.
        if (Instance && Instance != this) {
            Destroy(&gameObject());
            return;
        }
        Instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void Start() override { ++starts; }
    void OnDestroy() override {
        // A dying duplicate also gets here, and without this test it would clear the pointer to
        // the surviving keeper.
        if (Instance == this) {
            Instance = nullptr;
        }
    }
};

struct UnloadCounter : EngineSystem {
    int unloads = 0;
    void OnSceneUnloaded() override { ++unloads; }
};

class SceneTest : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it: the Recorders living in the
    // engine hold a reference to this vector.
    std::vector<std::string> journal;
    Engine engine;
    UnloadCounter& system = engine.AddSystem<UnloadCounter>();

    void SetUp() override {
        Keeper::awakes = 0;
        // Both scenes carry a keeper, as a scene that can be opened on its own would.
        SceneManager::RegisterScene(0, "startup", [this] {
            GameObject* keeper = GameObject::Create("keeper 0");
            keeper->AddComponent<Keeper>();
            GameObject::Create("startup only")->AddComponent<Recorder>(journal, "startup");
        });
        SceneManager::RegisterScene(1, "main", [this] {
            GameObject::Create("keeper 1")->AddComponent<Keeper>();
            GameObject* lobby = GameObject::Create("lobby");
            lobby->AddComponent<Recorder>(journal, "lobby");
        });
    }
};

TEST_F(SceneTest, LoadReplacesSceneObjectsAndKeepsTheFirstPersistentInstance) {
    SceneManager::LoadScene(0);
    Keeper* first = Keeper::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    engine.StepFrame(0.02f);

    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "main");
    EXPECT_EQ(Keeper::Instance, first);
    EXPECT_EQ(GameObject::Find("keeper 1"), nullptr);  // the duplicate is gone at once
    EXPECT_NE(GameObject::Find("keeper 0"), nullptr);
    EXPECT_EQ(GameObject::Find("startup only"), nullptr);
    // What remains is "keeper 0" and "lobby".
    EXPECT_EQ(engine.objectCount(), 2);
    // One call for each load, including the first, when no registered scene was open yet.
    EXPECT_EQ(system.unloads, 2);

    engine.StepFrame(0.02f);
    EXPECT_EQ(first->starts, 1);  // the duplicate never started
    EXPECT_THAT(journal,
                ElementsAre("startup:Awake", "startup:OnEnable", "startup:Start", "startup:FixedUpdate",
                            "startup:Update", "startup:LateUpdate", "startup:OnDisable", "startup:OnDestroy",
                            "lobby:Awake", "lobby:OnEnable", "lobby:Start", "lobby:FixedUpdate",
                            "lobby:Update", "lobby:LateUpdate"));
}

TEST_F(SceneTest, ReloadFromInsideAFrameHappensAtItsEndAndRecreatesTheScene) {
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1);
    GameObject* lobby = GameObject::Find("lobby");
    auto* recorder = lobby->GetComponent<Recorder>();
    engine.StepFrame(0.02f);
    journal.clear();

    // The load is requested in Update, yet LateUpdate still runs on the old lobby before it is
    // torn down. The new lobby gets Awake and OnEnable in this frame, but not Start. After the
    // step, lobby and recorder point to destroyed objects and must not be used.
    recorder->onUpdate = [] { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); };
    engine.StepFrame(0.02f);
    EXPECT_THAT(journal, ElementsAre("lobby:FixedUpdate", "lobby:Update", "lobby:LateUpdate",
                                     "lobby:OnDisable", "lobby:OnDestroy", "lobby:Awake", "lobby:OnEnable"));
    // Keeper 0 woke once and keeper 1 twice, once for each load of scene 1. Both duplicates
    // destroyed themselves.
    EXPECT_EQ(Keeper::awakes, 3);
    EXPECT_NE(Keeper::Instance, nullptr);
    EXPECT_EQ(engine.objectCount(), 2);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadScene(0);
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed = [&](AsyncOperation& done) {
        ++completions;
        // The operation already counts as done when its callback runs.
        EXPECT_TRUE(done.isDone());
    };
    EXPECT_EQ(op->progress(), 0.0f);
    for (int i = 0; i < 5; ++i) {
        engine.StepFrame(0.02f);
    }
    // Further frames do not move it past 0.9 while activation is held back, and the old scene
    // stays active.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);

    op->allowSceneActivation = true;
    engine.StepFrame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("lobby"), nullptr);
}

TEST_F(SceneTest, LoadingAnUnknownSceneChangesNothing) {
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(7);
    // For an unknown index there is no operation to wait on, so callers must check for null.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_NE(GameObject::Find("startup only"), nullptr);
}

TEST_F(SceneTest, RoutinesOfTheOldSceneDieWithIt) {
    SceneManager::LoadScene(1);
    int calls = 0;
    GameObject::Find("lobby")->GetComponent<Recorder>()->StartRoutine(DelayedCall([&] { ++calls; }, 0.05f));
    // Loading the same scene again destroys the old lobby and its pending call. The ten frames
    // cover 0.2 s, well past the 0.05 s delay.
    SceneManager::LoadScene(1);
    for (int i = 0; i < 10; ++i) {
        engine.StepFrame(0.02f);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.routines().activeCount(), 0);
}

}  // namespace
}  // namespace bumpfall
