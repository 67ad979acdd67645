#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/cloud/CloudApp.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/core/MainThreadDispatcher.h"
#include "server/ServerHarness.h"
#include "support/TempDirectory.h"

namespace bumpfall::test {

// Answers what a test tells it to, on a free loopback port: a server that misbehaves.
class StubServer {
public:
    StubServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~StubServer() {
        server.stop();
        thread.join();
    }
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
};

// The cloud layer configured on a data directory of its own, with completions collected by a
// dispatcher that the test drains.
class CloudFixture : public ::testing::Test {
protected:
    void TearDown() override {
        CloudAuth::GetInstance().Forget();
        CloudApp::GetInstance().Reset();
    }

    void Connect(const std::string& url) {
        CloudAuth::GetInstance().Forget();
        CloudApp::GetInstance().Configure(url, dataDir.Path(), dispatcher);
    }
    static std::string UrlOf(const server::test::ServerProcess& server) {
        return "http://127.0.0.1:" + std::to_string(server.Port());
    }

    // Drains completions until `done` holds; false after 15 seconds without.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            dispatcher->Drain();
        }
        return true;
    }

    TempDirectory dataDir;
    std::shared_ptr<MainThreadDispatcher> dispatcher = std::make_shared<MainThreadDispatcher>();
};

}  // namespace bumpfall::test
