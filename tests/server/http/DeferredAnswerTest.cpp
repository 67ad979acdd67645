#include "http/HttpServer.h"
#include "server/RawConnection.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace bumpfall::server {
namespace {

using namespace std::chrono_literals;
using test::FirstStatus;
using test::RawConnection;

constexpr auto kWait = 5s;

// A server whose handler leaves the answers of "/later" for the test to send, as a write waiting
// for its commit does; one handler slot and room for one more request waiting or owed.
class DeferredAnswerTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpLimits limits;
        limits.port = 0;
        limits.ioThreads = 1;
        limits.workers = 1;
        limits.maxQueuedRequests = 1;
        HttpHooks hooks;
        hooks.handle = [this](HttpRequest& req, HttpResponse& res) {
            if (req.path == "/later") {
                std::lock_guard lock(mutex_);
                owed_.push_back(res.Defer());
                deferred_.notify_all();
            }
        };
        hooks.refuse = [](HttpResponse& res, int status, const std::string& code, const std::string&) {
            res.status = status;
            res.body = code;
        };
        hooks.refused = [](const HttpRequest&, const HttpResponse&) {};
        server_ = std::make_unique<HttpServer>(limits, std::move(hooks));
        port_ = server_->Bind();
        running_ = std::thread([this] { server_->Run(); });
    }

    void TearDown() override {
        server_->Stop();
        Answer();
        running_.join();
    }

    // Waits until `count` answers are owed.
    bool Owed(size_t count) {
        std::unique_lock lock(mutex_);
        return deferred_.wait_for(lock, kWait, [&] { return owed_.size() >= count; });
    }

    // Sends every owed answer, from this thread.
    void Answer() {
        std::vector<HttpReply> owed;
        {
            std::lock_guard lock(mutex_);
            owed.swap(owed_);
        }
        for (const HttpReply& reply : owed) {
            reply(HttpResponse{});
        }
    }

    std::unique_ptr<HttpServer> server_;
    int port_ = 0;
    std::thread running_;
    std::mutex mutex_;
    std::condition_variable deferred_;
    std::vector<HttpReply> owed_;
};

const std::string kLater = "POST /later HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
const std::string kNow = "GET /now HTTP/1.1\r\nHost: x\r\n\r\n";

TEST_F(DeferredAnswerTest, AnOwedAnswerKeepsItsPlaceInTheQueueSoTheNextRequestIsRefusedWith503) {
    RawConnection writer(port_);
    ASSERT_TRUE(writer.Send(kLater));
    ASSERT_TRUE(Owed(1));
    // The handler has returned, yet its answer still counts.
    RawConnection other(port_);
    ASSERT_TRUE(other.Send(kNow));
    const std::string refused = other.Receive(kWait, 1);
    EXPECT_EQ(FirstStatus(refused), 503);
    EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos);
    EXPECT_NE(refused.find("server_busy"), std::string::npos);
    EXPECT_EQ(writer.Receive(0ms), "");

    Answer();
    EXPECT_EQ(FirstStatus(writer.Receive(kWait, 1)), 200);
    // Once answered, the connection goes on and the queue has room again.
    ASSERT_TRUE(writer.Send(kNow));
    EXPECT_EQ(FirstStatus(writer.Receive(kWait, 1)), 200);
    ASSERT_TRUE(other.Send(kNow));
    EXPECT_EQ(FirstStatus(other.Receive(kWait, 1)), 200);
}

TEST_F(DeferredAnswerTest, AStoppingServerStillSendsAnOwedAnswerAndThenCloses) {
    RawConnection writer(port_);
    ASSERT_TRUE(writer.Send(kLater));
    ASSERT_TRUE(Owed(1));
    server_->Stop();
    Answer();
    EXPECT_EQ(FirstStatus(writer.Receive(kWait)), 200);
    EXPECT_TRUE(writer.Closed());
}

}  // namespace
}  // namespace bumpfall::server
