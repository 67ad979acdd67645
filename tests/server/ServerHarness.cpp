/*
 * Runs the server as a child process and talks to it over HTTP on the loopback address.
 * TestDatabase makes the URL that ServerProcess passes on with --db; Launch spawns the child and
 * polls its port file, and the port read there is the one Send connects to. The sign-in and token
 * helpers sit on top of Send and throw on a status other than 200, so a broken setup stops the
 * test early. Stop has to come before Restart, which asks for the same port again.
 */
#include "server/ServerHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <pqxx/pqxx>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "support/ChildProcess.h"

namespace bumpfall::server::test {
namespace {

// The pid separates test processes running side by side, the counter separates calls within one
// process, and the random part covers a pid that comes round again while an old database is still
// there. A result looks like 4711_0_83123.
std::string UniqueSuffix() {
    static std::atomic<int> counter{0};
    std::random_device random;
    return std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(random() % 1000000);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The build's own server, or the program that BUMPFALL_SERVER_BINARY names.
std::string ServerBinary() {
    // The quoted name is the environment variable; the bare one below is a macro from the build
    // that holds a path.
    const char* binary = std::getenv("BUMPFALL_SERVER_BINARY");
    return binary ? binary : BUMPFALL_SERVER_BINARY;
}

// Reads the output only after the program has exited, so the text is complete, and before the
// temporary directory goes out of scope. The exit status is dropped: callers see nothing but the
// text.
std::string RunProgram(const std::vector<std::string>& argv) {
    TempDirectory dir;
    const std::string output = dir.Path().string() + "/out";
    const pid_t pid = bumpfall::test::SpawnProcess(argv, {}, output);
    int status = 0;
    waitpid(pid, &status, 0);
    return ReadFile(output);
}

}  // namespace

// Also serves as the googletest parameter name, so it may hold only letters, digits and
// underscores.
std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// Has to be true before a TestDatabase is made for Postgres, because the constructor builds a
// std::string from the variable, which must not be null.
bool TestDatabase::PostgresAvailable() {
    return std::getenv("BUMPFALL_TEST_PG_URL") != nullptr;
}

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    if (backend == Backend::Sqlite) {
        // Only names the path; nothing creates the file here.
        url_ = "sqlite:" + dir_.Path().string() + "/bumpfall.db";
        return;
    }
    const std::string cluster = std::getenv("BUMPFALL_TEST_PG_URL");
    name_ = "bft_" + UniqueSuffix();
    pqxx::connection connection(cluster);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction. The
    // name is made of lower-case letters, digits and underscores, so it needs no quoting.
    pqxx::nontransaction(connection).exec("CREATE DATABASE " + name_);
    // Swaps the database name after the last slash: a cluster URL ending in /postgres becomes one
    // ending in /bft_4711_0_83123.
    url_ = cluster.substr(0, cluster.rfind('/') + 1) + name_;
}

TestDatabase::~TestDatabase() {
    if (backend_ == Backend::Postgres) {
        // An exception leaving a destructor would terminate the whole test program. FORCE closes
        // sessions still open on the database, which would otherwise make the DROP fail.
        try {
            pqxx::connection connection(std::getenv("BUMPFALL_TEST_PG_URL"));
            pqxx::nontransaction(connection).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception&) {
            // The cluster goes with the test run anyway.
        }
    }
}

ServerProcess::ServerProcess(std::string dbUrl, std::vector<std::string> args,
                             std::vector<std::pair<std::string, std::string>> env)
    : dbUrl_(std::move(dbUrl)), args_(std::move(args)), env_(std::move(env)) {
    Start();
}

ServerProcess::~ServerProcess() {
    // pid_ is -1 once Stop or a failed launch has reaped the child, and then there is nothing left
    // to signal.
    if (pid_ > 0) {
        Stop(SIGTERM);
    }
}

void ServerProcess::Start() {
    // Port 0 leaves the choice to the system; the real port comes back through the port file.
    Launch(0);
}

void ServerProcess::Restart() {
    Launch(port_);
}

std::string ServerProcess::PortFile() const {
    return dir_.Path().string() + "/port";
}

void ServerProcess::Launch(int port) {
    const std::string portFile = PortFile();
    // On a Restart the file of the previous run is still there, and the loop below would take it
    // as proof that the new process is listening.
    std::filesystem::remove(portFile);
    // Benchmarks may compare another build of the server against this one.
    std::vector<std::string> argv = {ServerBinary(), "--port", std::to_string(port), "--port-file", portFile,
                                     "--data-dir", dir_.Path().string(), "--db", dbUrl_, "--pg-pool", "4",
                                     "--threads", "16",
                                     // Tests sign many accounts up from one address; the limit's own
                                     // test turns it back on.
                                     "--signups-per-hour", "0"};
    // The test's own flags come after the defaults, which is how a test can set --signups-per-hour
    // again.
    argv.insert(argv.end(), args_.begin(), args_.end());
    pid_ = bumpfall::test::SpawnProcess(argv, env_, dir_.Path().string() + "/server.log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(portFile);
        // Until the server has written a number the read fails and the loop goes round again.
        if (file >> port_ && port_ > 0) {
            return;
        }
        int status = 0;
        // WNOHANG returns 0 while the child runs, so an early exit is noticed without waiting out
        // the 30 seconds. The call also reaps the child, so pid_ is reset to keep the destructor
        // from signalling a pid that is no longer ours.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("bumpfall-server exited at start:\n" + Log());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("bumpfall-server did not start listening:\n" + Log());
}

// Needs a running child: with pid_ at -1, kill would address every process the user may signal.
// The result is the raw waitpid status, to be read with WIFEXITED, WEXITSTATUS and the like.
int ServerProcess::Stop(int signal) {
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

std::string ServerProcess::Log() const {
    return ReadFile(dir_.Path().string() + "/server.log");
}

Reply ServerProcess::Send(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& token, const std::string& contentType) const {
    // A new client for each call shares no connection state, so several threads can send through
    // one ServerProcess at once.
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10);
    client.set_tcp_nodelay(true);
    httplib::Headers headers;
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    // A method that is not one of the four named goes out as DELETE, and a GET drops the body.
    httplib::Result result = method == "GET"     ? client.Get(path.c_str(), headers)
                             : method == "POST"  ? client.Post(path.c_str(), headers, body, contentType)
                             : method == "PUT"   ? client.Put(path.c_str(), headers, body, contentType)
                             : method == "PATCH" ? client.Patch(path.c_str(), headers, body, contentType)
                                                 : client.Delete(path.c_str(), headers, body, contentType);
    Reply reply;
    // No answer, for instance after the 10 second read timeout, leaves status at 0 and body null.
    if (!result) {
        return reply;
    }
    reply.status = result->status;
    reply.text = result->body;
    // With exceptions off, a body that is not JSON gives a discarded value instead of throwing;
    // the raw text stays in reply.text.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    reply.retryAfter = result->get_header_value("Retry-After");
    reply.location = result->get_header_value("Location");
    return reply;
}

Reply ServerProcess::SendJson(const std::string& method, const std::string& path, const nlohmann::json& body,
                              const std::string& token) const {
    return Send(method, path, body.dump(), token);
}

Account ServerProcess::SignInAnonymous() const {
    const Reply reply = Send("POST", "/v1/auth/anonymous", "{}");
    if (reply.status != 200) {
        throw std::runtime_error("anonymous sign-in failed: " + reply.text);
    }
    return {reply.body["uid"], reply.body["accessToken"], reply.body["refreshToken"]};
}

std::string ServerProcess::DevIdToken(const std::string& subject, int64_t expiresIn) const {
    const Reply reply = SendJson("POST", "/dev/id-token", {{"sub", subject}, {"expiresIn", expiresIn}});
    if (reply.status != 200) {
        throw std::runtime_error("dev issuer refused: " + reply.text);
    }
    return reply.body["idToken"];
}

std::string RunServerCommand(const std::vector<std::string>& args) {
    // Takes the build's own program even when the environment variable names another, unlike
    // ServerTakesFlag below.
    std::vector<std::string> argv = {BUMPFALL_SERVER_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

bool ServerTakesFlag(const std::string& flag) {
    const std::string usage = RunProgram({ServerBinary(), "--help"});
    // Accepts a hit only when the flag ends there. A search for --port that lands on --port-file
    // sees '-' next and moves on to the following hit.
    for (size_t at = usage.find(flag); at != std::string::npos; at = usage.find(flag, at + 1)) {
        const size_t end = at + flag.size();
        if (end == usage.size() || usage[end] == ' ' || usage[end] == '\n' || usage[end] == '=') {
            return true;
        }
    }
    return false;
}

}  // namespace bumpfall::server::test
