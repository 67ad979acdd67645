// Load on a real bumpfall-server: 1,000,000 leaderboard rows, 200 clients mixing profile updates,
// leaderboard row writes and top-100 reads for 30 s. Each client keeps one connection and writes each
// request in one send, so that the clients take little of the CPU that they share with the server. Unpaced,
// each client sends its next request as soon as the last is answered (the most the server does); paced, each
// sends 35 requests a second (7,000 a second in all, 5,600 of them profile updates), which shows latency at a
// set load. Unpaced, the same clients first run the same mix on the storage layer directly for
// BUMPFALL_LOAD_STORE_SECONDS (10), so that the server's write rate can be set against what the storage
// alone writes in the same run. Each run ends with SIGKILL under load and counts the acknowledged
// profile updates the database does not hold (it must be none).
// Sizes can be changed through BUMPFALL_LOAD_ROWS, BUMPFALL_LOAD_CLIENTS and BUMPFALL_LOAD_SECONDS, the
// server's --threads through BUMPFALL_LOAD_SERVER_THREADS (64 on SQLite, clients + 32 on PostgreSQL);
// BUMPFALL_SERVER_BINARY runs another build of the server (to compare before and after).
//   bumpfall-bench --benchmark_filter=ServerLoad
#include "BenchEnvironment.h"
#include "Store.h"
#include "server/RawConnection.h"
#include "server/ServerHarness.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

namespace bumpfall::server {
namespace {

using Clock = std::chrono::steady_clock;
using bench::EnvInt;

// User plus system CPU seconds of one process.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0;
    double stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) {
            utime = std::stod(field);
        } else if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of every process named `name` (the PostgreSQL backends).
double CpuSecondsOfProcessesNamed(const std::string& name) {
    double total = 0;
    DIR* proc = opendir("/proc");
    while (dirent* entry = proc ? readdir(proc) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) {
            continue;
        }
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string command;
        if (std::getline(comm, command) && command == name) {
            total += ProcessCpuSeconds(pid);
        }
    }
    if (proc) {
        closedir(proc);
    }
    return total;
}

void SeedLeaderboard(const std::string& url, int rows) {
    const auto store = OpenStore(url, "normal", 1);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> trophies(0, 5000);
    constexpr int kChunk = 50000;
    for (int start = 0; start < rows; start += kChunk) {
        std::vector<LeaderboardRow> chunk;
        for (int i = start; i < std::min(rows, start + kChunk); ++i) {
            chunk.push_back({"seed" + std::to_string(i), "player" + std::to_string(i % 10000),
                             trophies(random), 0.0, "us", 638000000000 + i});
        }
        store->WriteLeaderboardRows(chunk);
    }
}

struct ClientTally {
    std::vector<double> topReadMs;
    int64_t updates = 0;
    int64_t rowWrites = 0;
    int64_t errors = 0;
    std::string uid;
    int acknowledgedCoin = -1;  // the coin of the last profile update the server acknowledged
};

// What a client does next: 10 % top-100 reads, 10 % row writes, 80 % profile updates.
enum class Step { TopRead, RowWrite, ProfileUpdate };

Step NextStep(std::mt19937& random) {
    const int kind = static_cast<int>(random() % 10);
    return kind == 0 ? Step::TopRead : kind == 1 ? Step::RowWrite : Step::ProfileUpdate;
}

LeaderboardRow LoadRow(const std::string& uid, unsigned seed, int trophy, int n) {
    return {uid, "load" + std::to_string(seed), trophy, 0.0, "vn", 638000000000 + n};
}

double MillisecondsSince(Clock::time_point sent) {
    return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
}

// The same mix straight on the storage layer, as fast as it goes.
void RunStoreClient(Store& store, Clock::time_point start, Clock::time_point end, unsigned seed,
                    ClientTally& tally) {
    const std::string uid = "store" + std::to_string(seed);
    store.CreateAccount(uid, 0);
    std::mt19937 random(seed);
    std::this_thread::sleep_until(start);
    for (int n = 0; Clock::now() < end; ++n) {
        const Step step = NextStep(random);
        const int trophy = static_cast<int>(random() % 5000);
        if (step == Step::TopRead) {
            const auto sent = Clock::now();
            store.TopByTrophy(100);
            tally.topReadMs.push_back(MillisecondsSince(sent));
        } else if (step == Step::RowWrite) {
            store.WriteLeaderboardRows({LoadRow(uid, seed, trophy, n)});
            ++tally.rowWrites;
        } else {
            UserDataNode change;
            change.trophy = trophy;
            change.coin = n;
            store.UpdateUserData(uid, change);
            ++tally.updates;
        }
    }
}

constexpr double kPacedRequestsPerSecond = 35;

// One request in a single send, as a lean client writes it: the load should cost the machine as
// little outside the server as it can.
std::string RequestBytes(const std::string& method, const std::string& path, const std::string& bearer,
                         const std::string& body) {
    std::string bytes =
        method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + bearer + "\r\n";
    if (!body.empty()) {
        bytes += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    return bytes + "\r\n" + body;
}

// The status of the answer to `request`, or 0 when the connection ended first; a connection the
// server ended is opened again for the next request.
int Exchange(int port, std::unique_ptr<test::RawConnection>& connection, const std::string& request) {
    if (!connection || connection->Closed()) {
        connection = std::make_unique<test::RawConnection>(port);
    }
    if (!connection->Send(request)) {
        return 0;
    }
    return test::FirstStatus(connection->Receive(std::chrono::seconds(30), 1));
}

void RunClient(int port, Clock::time_point start, Clock::time_point end, bool paced, unsigned seed,
               ClientTally& tally) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30);
    const auto signIn = client.Post("/v1/auth/anonymous", "{}", "application/json");
    if (!signIn || signIn->status != 200) {
        ++tally.errors;
        return;
    }
    const auto session = nlohmann::json::parse(signIn->body);
    tally.uid = session["uid"];
    const std::string bearer = session["accessToken"];
    const std::string profilePath = "/v1/db/userdata/" + tally.uid;
    const std::string rowPath = "/v1/db/leaderboards/" + tally.uid;
    const std::string topRead =
        RequestBytes("GET", "/v1/db/leaderboards?orderBy=trophy&limitToLast=100", bearer, "");
    std::unique_ptr<test::RawConnection> connection;
    std::mt19937 random(seed);
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / kPacedRequestsPerSecond));
    // Paced clients start spread over one interval, so that they do not send in step.
    auto next = start + interval * (seed % 100) / 100;
    std::this_thread::sleep_until(start);
    for (int n = 0; Clock::now() < end; ++n) {
        if (paced) {
            std::this_thread::sleep_until(next);
            next += interval;
        }
        const Step step = NextStep(random);
        const int trophy = static_cast<int>(random() % 5000);
        bool answered = false;
        if (step == Step::TopRead) {
            const auto sent = Clock::now();
            answered = Exchange(port, connection, topRead) == 200;
            if (answered) {
                tally.topReadMs.push_back(MillisecondsSince(sent));
            }
        } else if (step == Step::RowWrite) {
            const LeaderboardRow r = LoadRow(tally.uid, seed, trophy, n);
            const nlohmann::json row = {{"username", r.username},
                                        {"trophy", r.trophy},
                                        {"level", 0},
                                        {"countrycode", r.countrycode},
                                        {"timestamp", r.timestamp}};
            answered = Exchange(port, connection, RequestBytes("PUT", rowPath, bearer, row.dump())) == 200;
            tally.rowWrites += answered;
        } else {
            const nlohmann::json change = {{"trophy", trophy}, {"coin", n}};
            answered =
                Exchange(port, connection, RequestBytes("PATCH", profilePath, bearer, change.dump())) == 200;
            if (answered) {
                ++tally.updates;
                tally.acknowledgedCoin = n;
            }
        }
        if (!answered) {
            if (Clock::now() >= end) {
                return;  // the server was killed at the end
            }
            ++tally.errors;
        }
    }
}

struct Totals {
    std::vector<double> reads;  // sorted
    int64_t updates = 0;
    int64_t rowWrites = 0;
    int64_t errors = 0;

    explicit Totals(const std::vector<ClientTally>& tallies) {
        for (const ClientTally& t : tallies) {
            reads.insert(reads.end(), t.topReadMs.begin(), t.topReadMs.end());
            updates += t.updates;
            rowWrites += t.rowWrites;
            errors += t.errors;
        }
        std::sort(reads.begin(), reads.end());
    }
    double ReadPercentile(double p) const {
        return reads.empty() ? 0.0 : reads[static_cast<size_t>(p * static_cast<double>(reads.size() - 1))];
    }
};

// The storage layer alone under the same clients' mix: its profile updates and row writes per second.
double StoreWritesPerSecond(const std::string& url, int clients, int seconds, benchmark::State& state) {
    const auto store = OpenStore(url, "normal", 16);
    std::vector<ClientTally> tallies(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    const auto start = Clock::now() + std::chrono::seconds(1);
    const auto end = start + std::chrono::seconds(seconds);
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(RunStoreClient, std::ref(*store), start, end, static_cast<unsigned>(i + 1),
                             std::ref(tallies[static_cast<size_t>(i)]));
    }
    for (std::thread& t : threads) {
        t.join();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const Totals totals(tallies);
    state.counters["store_profile_updates_per_s"] = static_cast<double>(totals.updates) / wall;
    state.counters["store_top100_p99_ms"] = totals.ReadPercentile(0.99);
    return static_cast<double>(totals.updates + totals.rowWrites) / wall;
}

// Acknowledged profile updates that the database does not hold.
int64_t LostAcknowledgedWrites(const std::string& url, const std::vector<ClientTally>& tallies) {
    const auto store = OpenStore(url, "normal", 1);
    int64_t lost = 0;
    for (const ClientTally& t : tallies) {
        if (t.acknowledgedCoin >= 0) {
            const auto node = store->ReadUserData(t.uid);
            lost += !node || !node->coin || *node->coin < t.acknowledgedCoin;
        }
    }
    return lost;
}

void BM_ServerLoad(benchmark::State& state) {
    const auto backend = state.range(0) == 0 ? test::Backend::Sqlite : test::Backend::Postgres;
    const bool paced = state.range(1) != 0;
    if (backend == test::Backend::Postgres && !test::TestDatabase::PostgresAvailable()) {
        state.SkipWithError("BUMPFALL_TEST_PG_URL is not set");
        for (auto _ : state) {
        }
        return;
    }
    const int rows = EnvInt("BUMPFALL_LOAD_ROWS", 1000000);
    const int clients = EnvInt("BUMPFALL_LOAD_CLIENTS", 200);
    const int seconds = EnvInt("BUMPFALL_LOAD_SECONDS", 30);

    for (auto _ : state) {
        test::TestDatabase database(backend);
        SeedLeaderboard(database.Url(), rows);
        const double storeWrites =
            paced ? 0
                  : StoreWritesPerSecond(database.Url(), clients, EnvInt("BUMPFALL_LOAD_STORE_SECONDS", 10),
                                         state);
        // On SQLite a write waits for its commit without holding a handler (the server's default count
        // serves); on PostgreSQL it holds one.
        const int handlers = backend == test::Backend::Sqlite ? 64 : clients + 32;
        std::vector<std::string> args = {"--threads",
                                         std::to_string(EnvInt("BUMPFALL_LOAD_SERVER_THREADS", handlers)),
                                         "--pg-pool",
                                         "16",
                                         "--address-per-minute",
                                         "0",
                                         "--account-per-minute",
                                         "0",
                                         "--access-log",
                                         "/dev/null"};
        // Every client comes from 127.0.0.1; a build from before the cap has none.
        if (test::ServerTakesFlag("--max-connections-per-address")) {
            args.insert(args.end(), {"--max-connections-per-address", "0"});
        }
        test::ServerProcess server(database.Url(), args);
        std::vector<ClientTally> tallies(static_cast<size_t>(clients));
        std::vector<std::thread> threads;
        const auto start = Clock::now() + std::chrono::seconds(2);  // time for every client to sign in
        const auto end = start + std::chrono::seconds(seconds);
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back(RunClient, server.Port(), start, end, paced, static_cast<unsigned>(i + 1),
                                 std::ref(tallies[static_cast<size_t>(i)]));
        }
        std::this_thread::sleep_until(start);
        const double serverCpu0 = ProcessCpuSeconds(server.Pid());
        const double dbCpu0 = CpuSecondsOfProcessesNamed("postgres");
        std::this_thread::sleep_until(end);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double serverCpu = ProcessCpuSeconds(server.Pid()) - serverCpu0;
        const double dbCpu = CpuSecondsOfProcessesNamed("postgres") - dbCpu0;
        server.Stop(SIGKILL);  // with requests in flight
        for (std::thread& t : threads) {
            t.join();
        }

        const Totals totals(tallies);
        state.counters["top100_p50_ms"] = totals.ReadPercentile(0.50);
        state.counters["top100_p99_ms"] = totals.ReadPercentile(0.99);
        state.counters["top100_reads_per_s"] = static_cast<double>(totals.reads.size()) / wall;
        state.counters["profile_updates_per_s"] = static_cast<double>(totals.updates) / wall;
        state.counters["row_writes_per_s"] = static_cast<double>(totals.rowWrites) / wall;
        if (storeWrites > 0) {
            state.counters["writes_vs_store"] =
                static_cast<double>(totals.updates + totals.rowWrites) / wall / storeWrites;
        }
        state.counters["server_cpu_cores"] = serverCpu / wall;
        state.counters["postgres_cpu_cores"] = dbCpu / wall;
        state.counters["errors"] = static_cast<double>(totals.errors);
        state.counters["lost_acknowledged_writes"] =
            static_cast<double>(LostAcknowledgedWrites(database.Url(), tallies));
        state.SetIterationTime(wall);
    }
}

BENCHMARK(BM_ServerLoad)
    ->ArgNames({"postgresql", "paced"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bumpfall::server
