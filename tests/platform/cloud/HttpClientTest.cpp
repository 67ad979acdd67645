/*
 * Checks how HttpClient orders, completes and drops requests, using one server that answers at
 * once and one that accepts connections but never replies. Completions are posted to a dispatcher
 * and run when the test drains it, so a test can hold a finished request back or let it through.
 * The last argument of Send names a lane: requests in one lane run in order, while other lanes go
 * on independently.
 */
#include "platform/cloud/HttpClient.h"

#include <optional>
#include <vector>

#include "platform/cloud/CloudFixture.h"
#include "support/WaitUntil.h"

namespace bumpfall::test {
namespace {

// Longer than any test runs: a request to the silent server only ends when the client lets it go.
constexpr long kHungSeconds = 3600;
constexpr std::chrono::seconds kWait{15};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        stub.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{}", "application/json");
        });
    }

    HttpRequest Live() const { return {"GET", stub.Url() + "/ok", "", "", 10}; }
    HttpRequest Hung() const { return {"GET", silent.Url() + "/hung", "", "", kHungSeconds}; }

    // Members are destroyed in reverse order, so the client goes first, while the dispatcher and
    // both servers still exist.
    StubServer stub;
    SilentServer silent;
    std::shared_ptr<MainThreadDispatcher> dispatcher = std::make_shared<MainThreadDispatcher>();
    std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>(dispatcher);
};

TEST_F(HttpClientTest, DestroyingTheClientAbortsAHungRequestAndRunsNoCompletionAfterwards) {
    int ran = 0;
    client->Send(Live(), [&](const HttpResponse&) { ++ran; });
    // Waits without draining, so this completion is posted but has not run when the client is
    // destroyed.
    ASSERT_TRUE(WaitUntil([&] { return dispatcher->pendingCount() == 1; }, kWait));
    client->Send(Hung(), [&](const HttpResponse&) { ++ran; });
    client->Send(
        Live(), [&](const HttpResponse&) { ++ran; }, "behind the hung one");
    // Makes sure the hung request is really on the wire before the client goes.
    ASSERT_TRUE(WaitUntil([&] { return silent.Accepted() == 1; }, kWait));

    client.reset();  // would wait out the hung request if it were not aborted
    dispatcher->Drain();

    EXPECT_EQ(ran, 0);  // neither the posted, the aborted nor the queued completion ran
}

TEST_F(HttpClientTest, AnotherLaneCompletesWhileOneWaitsOnAHungRequestAndTheLaneKeepsItsOrder) {
    std::vector<std::string> completed;
    const auto record = [&](std::string name) {
        // The name is captured by copy because the returned lambda outlives the call to record.
        return [&completed, name](const HttpResponse& response) {
            completed.push_back(name + (response.status == 200 ? " answered" : " unanswered"));
        };
    };
    client->Send(Hung(), record("hung"), "profile");
    ASSERT_TRUE(WaitUntil([&] { return silent.Accepted() == 1; }, kWait, [this] { dispatcher->Drain(); }));
    client->Send(Live(), record("same lane"), "profile");
    client->Send(Live(), record("other lane"), "config");

    // "same lane" was sent first and could be answered at once, so its absence here shows that it
    // waits behind the hung request.
    ASSERT_TRUE(WaitUntil([&] { return !completed.empty(); }, kWait, [this] { dispatcher->Drain(); }));
    EXPECT_EQ(completed, std::vector<std::string>{"other lane answered"});
    EXPECT_FALSE(client->IsIdle());

    // Dropping the connection ends the hung request without a 200, which frees its lane for the
    // next one.
    silent.DropAll();
    ASSERT_TRUE(WaitUntil([&] { return client->IsIdle(); }, kWait, [this] { dispatcher->Drain(); }));
    EXPECT_EQ(completed,
              (std::vector<std::string>{"other lane answered", "hung unanswered", "same lane answered"}));
}

}  // namespace
}  // namespace bumpfall::test
