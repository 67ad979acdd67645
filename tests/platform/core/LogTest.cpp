/*
 * Checks the path of a log line from the Log calls to the listeners: what text and kind they
 * receive, when they stop receiving, and on which thread they run. Each test builds an Engine
 * first, then registers lambdas that write to local variables. Lines logged on the main thread
 * arrive before the call returns, while a line from a worker waits for the next StepFrame.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

using Line = std::pair<LogKind, std::string>;

TEST(Log, ListenersGetEveryLineOfEveryKindUntilRemoved) {
    Engine engine;
    std::vector<Line> lines;
    const int id = Log::AddListener([&](LogKind k, const std::string& t) { lines.emplace_back(k, t); });
    Log::Info("plain");
    Log::Warning("careful");
    Log::Error("broken");
    Log::RemoveListener(id);
    Log::Info("unheard");
    EXPECT_EQ(lines,
              (std::vector<Line>{
                  {LogKind::Info, "plain"}, {LogKind::Warning, "careful"}, {LogKind::Error, "broken"}}));
}

TEST(Log, LinesArriveWithWhatIsNotPrintableEscaped) {
    Engine engine;
    std::vector<Line> lines;
    Log::AddListener([&](LogKind k, const std::string& t) { lines.emplace_back(k, t); });
    // The control byte and the byte that is not UTF-8 become lower-case hex escapes and the
    // newline becomes a visible \n, so one call cannot pass for two lines. The quotes stay as they
    // are.
    Log::Warning("setting \"\x01\xff\nforged line\"");
    EXPECT_EQ(lines, (std::vector<Line>{{LogKind::Warning, "setting \"\\x01\\xff\\nforged line\""}}));
}

TEST(Log, SwitchedOffDeliversNothing) {
    Engine engine;
    int count = 0;
    Log::AddListener([&](LogKind, const std::string&) { ++count; });
    Log::SetEnabled(false);
    // This line is dropped, not held back: once logging is on again only "loud" is counted.
    Log::Error("quiet");
    Log::SetEnabled(true);
    Log::Info("loud");
    EXPECT_EQ(count, 1);
}

TEST(Log, ListenerMayRemoveItselfWhileBeingCalled) {
    Engine engine;
    int first = 0, second = 0;
    // Declared ahead of the lambda, which captures it by reference, because the id is known only
    // after AddListener returns.
    int id = -1;
    id = Log::AddListener([&](LogKind, const std::string&) {
        ++first;
        Log::RemoveListener(id);
    });
    Log::AddListener([&](LogKind, const std::string&) { ++second; });
    Log::Info("a");
    Log::Info("b");
    EXPECT_EQ(first, 1);
    // The removal during "a" must not make the delivery skip the listener that follows.
    EXPECT_EQ(second, 2);
}

TEST(Log, WorkerLinesReachListenersOnTheMainThreadInTheNextFrame) {
    Engine engine;
    std::vector<std::thread::id> threads;
    Log::AddListener([&](LogKind, const std::string&) { threads.push_back(std::this_thread::get_id()); });
    std::thread worker([] { Log::Info("from worker"); });
    worker.join();
    EXPECT_TRUE(threads.empty());
    engine.StepFrame(0.02f);
    EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
}

}  // namespace
}  // namespace bumpfall
