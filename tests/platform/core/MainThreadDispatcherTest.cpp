/*
 * Checks that work posted to the dispatcher, from a worker or from the main thread, runs inside
 * Engine::StepFrame on the main thread. Posting only queues a job; the next frame drains the queue
 * in posting order before components update. Jobs posted during a drain are left for the frame
 * after.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

TEST(MainThreadDispatcher, RunsWorkerCompletionsInOrderAtTheStartOfTheNextFrame) {
    Engine engine;
    struct Watcher : Component {
        std::vector<int>* seen = nullptr;
        size_t seenAtUpdate = 0;
        void Update() override { seenAtUpdate = seen->size(); }
    };
    std::vector<int> seen;
    auto* watcher = GameObject::Create("w")->AddComponent<Watcher>();
    watcher->seen = &seen;

    std::shared_ptr<MainThreadDispatcher> dispatcher = MainThreadDispatcher::Current();
    const std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // i is captured by value because each job runs after the loop has ended. The shared
            // locals need no lock: they are touched only by jobs on the main thread.
            dispatcher->Post([&, i] {
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                seen.push_back(i);
            });
        }
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    engine.StepFrame(0.02f);
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(watcher->seenAtUpdate, 100u);  // drained before the frame's updates
}

TEST(MainThreadDispatcher, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    Engine engine;
    int runs = 0;
    engine.dispatcher().Post([&] {
        ++runs;
        // Were this job run in the same drain, runs would be 2 after one frame, and a job that
        // reposts itself would never let the frame go on.
        engine.dispatcher().Post([&] { ++runs; });
    });
    engine.StepFrame(0.02f);
    EXPECT_EQ(runs, 1);
    engine.StepFrame(0.02f);
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace bumpfall
