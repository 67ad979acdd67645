#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cloud/CloudApp.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadDispatcher.h"
#include "server/ServerHarness.h"
#include "support/TempDirectory.h"
#include "support/WaitUntil.h"

namespace bumpfall::test {

// Answers what a test tells it to, on a free loopback port: a server that misbehaves.
class StubServer {
public:
    StubServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] {
            server.listen_after_bind();
            ended = true;
        });
    }
    ~StubServer() {
        // stop() before the loop has started would leave it serving for ever.
        while (!server.is_running() && !ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server.stop();
        thread.join();
    }
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    httplib::Server server;
    int port = 0;

private:
    std::atomic<bool> ended = false;
    std::thread thread;
};

// Accepts connections on a free loopback port and never answers; DropAll closes them, as a hung
// server that finally goes away.
class SilentServer {
public:
    SilentServer() {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] {
            while (!stopping) {
                pollfd waiting{listener, POLLIN, 0};
                if (::poll(&waiting, 1, 10) == 1) {
                    const int connection = ::accept(listener, nullptr, nullptr);
                    std::lock_guard<std::mutex> lock(mutex);
                    held.push_back(connection);
                    ++accepted;
                }
            }
        });
    }
    ~SilentServer() {
        stopping = true;
        thread.join();
        DropAll();
        ::close(listener);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Accepted() const { return accepted; }
    void DropAll() {
        std::lock_guard<std::mutex> lock(mutex);
        for (const int connection : held) {
            ::close(connection);
        }
        held.clear();
    }

private:
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    std::mutex mutex;
    std::vector<int> held;
    std::thread thread;
};

// The cloud layer configured on a data directory of its own, with completions collected by a
// dispatcher that the test drains.
class CloudFixture : public ::testing::Test {
protected:
    // A new run of the program: the cloud services start afresh, to be connected again.
    void NewRun() {
        cloudEngine.reset();
        cloudEngine = std::make_unique<Engine>();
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
        return WaitUntil(done, std::chrono::seconds(15), [this] { dispatcher->Drain(); });
    }

    // Holds the cloud services; an engine a test starts holds its own.
    std::unique_ptr<Engine> cloudEngine = std::make_unique<Engine>();
    TempDirectory dataDir;
    std::shared_ptr<MainThreadDispatcher> dispatcher = std::make_shared<MainThreadDispatcher>();
};

}  // namespace bumpfall::test
