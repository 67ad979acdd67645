#pragma once

#include "support/TempDirectory.h"

#include <httplib.h>
#include <sys/types.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bumpfall::server::test {

enum class Backend { Sqlite, Postgres };
std::string BackendName(Backend backend);

using ::bumpfall::test::TempDirectory;

// A fresh database for one test: a file in a temporary directory, or a new PostgreSQL database
// (created in the cluster of BUMPFALL_TEST_PG_URL, dropped afterwards).
class TestDatabase {
public:
    static bool PostgresAvailable();
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    const std::string& Url() const { return url_; }

private:
    Backend backend_;
    TempDirectory dir_;
    std::string name_;
    std::string url_;
};

struct Reply {
    int status = 0;  // 0: no answer
    nlohmann::json body;
    std::string text;
    std::string retryAfter;
    std::string location;
};

struct Account {
    std::string uid;
    std::string accessToken;
    std::string refreshToken;
};

// A real bumpfall-server process on a free loopback port (the build's own, or the program that
// BUMPFALL_SERVER_BINARY names).
class ServerProcess {
public:
    ServerProcess(std::string dbUrl, std::vector<std::string> args = {},
                  std::vector<std::pair<std::string, std::string>> env = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    void Start();
    // Starts again after Stop on the same port and data, as a restarted server would come back.
    void Restart();
    // Sends the signal and waits for the exit; the exit status.
    int Stop(int signal);
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string Log() const;
    // Where the server writes its port once listening.
    std::string PortFile() const;

    Reply Send(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "", const std::string& contentType = "application/json") const;
    Reply SendJson(const std::string& method, const std::string& path, const nlohmann::json& body,
                   const std::string& token = "") const;
    Account SignInAnonymous() const;
    // An ID token of the development issuer for `subject`.
    std::string DevIdToken(const std::string& subject, int64_t expiresIn = 3600) const;

private:
    void Launch(int port);

    std::string dbUrl_;
    std::vector<std::string> args_;
    std::vector<std::pair<std::string, std::string>> env_;
    TempDirectory dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Output of `bumpfall-server` with the given arguments (run to the end).
std::string RunServerCommand(const std::vector<std::string>& args);

// Whether the server that ServerProcess starts lists `flag` in its usage: a build from before a
// setting was added refuses it.
bool ServerTakesFlag(const std::string& flag);

}  // namespace bumpfall::server::test
