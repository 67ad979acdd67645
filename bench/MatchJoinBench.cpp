// Seat allocation on a real bumpfall-server: BUMPFALL_JOIN_PEOPLE (1300) signed-in people join from
// BUMPFALL_JOIN_CLIENTS (16) threads, one join each, into 13-seat matches on one arena; on PostgreSQL
// through two server processes on one database, as a fleet would. Reports the joins a second and the
// latency of a join as its client sees it.
//   bumpfall-bench --benchmark_filter=MatchJoin
#include "BenchEnvironment.h"
#include "server/ServerHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace bumpfall::server {
namespace {

using Clock = std::chrono::steady_clock;
using bench::EnvInt;

// The order matters: the arena key is read by position, as the second entry, to authorise the
// heartbeat.
const std::vector<std::pair<std::string, std::string>> kKeys = {
    {"BUMPFALL_TICKET_KEY", "ticket-key-of-the-join-benchmark-0123456789"},
    {"BUMPFALL_ARENA_KEY", "arena-key-of-the-join-benchmark-0123456789"}};

// Sets up servers, arena and accounts untimed, then times only the joins. Argument 0 selects
// SQLite, anything else PostgreSQL.
void BM_MatchJoin(benchmark::State& state) {
    const auto backend = state.range(0) == 0 ? test::Backend::Sqlite : test::Backend::Postgres;
    if (backend == test::Backend::Postgres && !test::TestDatabase::PostgresAvailable()) {
        state.SkipWithError("BUMPFALL_TEST_PG_URL is not set");
        for (auto _ : state) {
        }
        return;
    }
    const int people = EnvInt("BUMPFALL_JOIN_PEOPLE", 1300);
    const int clients = EnvInt("BUMPFALL_JOIN_CLIENTS", 16);
    for (auto _ : state) {
        // Declared before the servers, so it is destroyed after them.
        test::TestDatabase database(backend);
        const std::vector<std::string> args = {
            "--signups-per-hour", "0",         "--address-per-minute",   "0",
            "--access-log",       "/dev/null", "--match-search-seconds", "600"};
        std::vector<std::unique_ptr<test::ServerProcess>> servers;
        servers.push_back(std::make_unique<test::ServerProcess>(database.Url(), args, kKeys));
        if (backend == test::Backend::Postgres) {
            servers.push_back(std::make_unique<test::ServerProcess>(database.Url(), args, kKeys));
        }
        // Sent before the first join, with a capacity far above the default 1300 people.
        servers[0]->SendJson("POST", "/v1/arena/heartbeat",
                             {{"arenaId", "bench"}, {"address", "bench:7777"}, {"capacity", 100000}},
                             kKeys[1].second);
        std::vector<test::Account> accounts;
        for (int i = 0; i < people; ++i) {
            // People alternate between the servers, and the join below uses the same modulo, so
            // each person joins through the server that signed them in.
            accounts.push_back(servers[static_cast<size_t>(i) % servers.size()]->SignInAnonymous());
        }
        const nlohmann::json fighter = {{"name", "bench"}, {"flag", "us"}, {"outfit", {"00"}}};
        // One slot for each thread, so the threads record results without a lock.
        std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
        std::vector<int> errors(static_cast<size_t>(clients));
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < clients; ++t) {
            threads.emplace_back([&, t] {
                // Each thread takes every clients-th person: with 16 threads, thread 3 handles 3,
                // 19, 35 and so on. No person is handled twice.
                for (int i = t; i < people; i += clients) {
                    const auto sent = Clock::now();
                    const auto& server = *servers[static_cast<size_t>(i) % servers.size()];
                    if (server
                            .SendJson("POST", "/v1/match/join", fighter,
                                      accounts[static_cast<size_t>(i)].accessToken)
                            .status != 200) {
                        ++errors[static_cast<size_t>(t)];
                    }
                    // Failed joins are timed as well, so read the latencies and the rate together
                    // with the errors counter.
                    latencies[static_cast<size_t>(t)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                }
            });
        }
        // The threads refer to local variables of this iteration, and the results may be read only
        // once all have finished.
        for (std::thread& t : threads) {
            t.join();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        for (const auto& l : latencies) {
            all.insert(all.end(), l.begin(), l.end());
        }
        std::sort(all.begin(), all.end());
        // Picks from the sorted list and rounds the index down: with 1300 joins, p99 reads index
        // 1286 (0.99 x 1299 = 1286.01). It needs at least one entry.
        const auto percentile = [&all](double p) { return all[static_cast<size_t>(p * (all.size() - 1))]; };
        state.counters["joins_per_s"] = static_cast<double>(all.size()) / wall;
        state.counters["join_p50_ms"] = percentile(0.5);
        state.counters["join_p99_ms"] = percentile(0.99);
        int errorCount = 0;
        for (int e : errors) {
            errorCount += e;
        }
        state.counters["errors"] = errorCount;
        // Reports the join phase alone as the iteration's time, leaving out server start and
        // sign-ins.
        state.SetIterationTime(wall);
    }
}

// A single iteration, since each one starts servers and signs everybody in again.
BENCHMARK(BM_MatchJoin)
    ->ArgNames({"postgresql"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bumpfall::server
