// Connections held open against one bumpfall-server while a normal client is served: 10,000 of them
// from 200 loopback addresses, half connected and silent, half sending a request head a byte a
// second. Whatever the server closes (its head deadline) is opened again at once, as an attacker
// would. Meanwhile a normal client asks GET /healthz over a new connection 20 times a second, and
// the benchmark reports its latency and the server's peak memory growth. Sizes through
// BUMPFALL_HELD_CONNECTIONS and BUMPFALL_HELD_SECONDS; BUMPFALL_SERVER_BINARY runs another build.
//   bumpfall-bench --benchmark_filter=ServerHeldConnections
#include "BenchEnvironment.h"
#include "server/RawConnection.h"
#include "server/ServerHarness.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace bumpfall::server {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kPerAddress = 50;  // under the server's default cap
const std::string kSlowHead = "GET /healthz HTTP/1.1\r\nHost: t\r\nX-Slow: ";

// A field of /proc/PID/status, in KiB.
double StatusKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1));
        }
    }
    return 0;
}

std::string SourceAddress(int connection) {
    const int address = connection / kPerAddress;
    return "127.0." + std::to_string(4 + address / 250) + "." + std::to_string(address % 250 + 1);
}

// Keeps every connection open, reopening the ones the server ends; the slow ones get a byte a second.
class Attacker {
public:
    Attacker(int port, int connections) : port_(port), held_(static_cast<size_t>(connections)) {
        for (size_t i = 0; i < held_.size(); ++i) {
            Open(i);
        }
    }

    void Run(const std::atomic<bool>& stop) {
        while (!stop) {
            const auto sweep = Clock::now();
            for (size_t i = 0; i < held_.size() && !stop; ++i) {
                held_[i]->Receive(0ms);
                if (held_[i]->Closed() || !held_[i]->Connected()) {
                    Open(i);
                    ++reopened;
                } else if (i % 2 == 1) {
                    held_[i]->Send("a");
                }
            }
            std::this_thread::sleep_until(sweep + 1s);
        }
    }

    int OpenNow() {
        int open = 0;
        for (const auto& connection : held_) {
            connection->Receive(0ms);
            open += connection->Connected() && !connection->Closed();
        }
        return open;
    }

    int64_t reopened = 0;

private:
    void Open(size_t i) {
        held_[i] = std::make_unique<test::RawConnection>(port_, SourceAddress(static_cast<int>(i)));
        if (i % 2 == 1) {
            held_[i]->Send(kSlowHead);
        }
    }

    int port_;
    std::vector<std::unique_ptr<test::RawConnection>> held_;
};

void BM_ServerHeldConnections(benchmark::State& state) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    const int connections = bench::EnvInt("BUMPFALL_HELD_CONNECTIONS", 10000);
    const int seconds = bench::EnvInt("BUMPFALL_HELD_SECONDS", 30);

    for (auto _ : state) {
        test::TestDatabase database(test::Backend::Sqlite);
        // The server's default worker count: the harness's smaller one would starve a server that
        // gives each connection a thread sooner than it would in production.
        test::ServerProcess server(database.Url(), {"--access-log", "/dev/null", "--threads", "64"});
        const double rssBeforeKiB = StatusKiB(server.Pid(), "VmRSS");
        Attacker attacker(server.Port(), connections);
        std::atomic<bool> stop{false};
        std::thread attack([&] { attacker.Run(stop); });

        std::vector<double> latencies;
        int64_t failures = 0;
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        for (auto next = Clock::now(); Clock::now() < end; next = std::max(next + 50ms, Clock::now())) {
            std::this_thread::sleep_until(next);
            httplib::Client client("127.0.0.1", server.Port());
            client.set_connection_timeout(10);
            client.set_read_timeout(10);
            const auto sent = Clock::now();
            const auto answer = client.Get("/healthz");
            if (answer && answer->status == 200) {
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            } else {
                ++failures;
            }
        }
        const int openAtEnd = attacker.OpenNow();
        const double peakKiB = StatusKiB(server.Pid(), "VmHWM");
        stop = true;
        attack.join();

        std::sort(latencies.begin(), latencies.end());
        const auto percentile = [&latencies](double p) {
            return latencies.empty()
                       ? 0.0
                       : latencies[static_cast<size_t>(p * static_cast<double>(latencies.size() - 1))];
        };
        state.counters["healthz_p50_ms"] = percentile(0.50);
        state.counters["healthz_p99_ms"] = percentile(0.99);
        state.counters["healthz_max_ms"] = percentile(1.0);
        state.counters["healthz_failures"] = static_cast<double>(failures);
        state.counters["held_open_at_end"] = openAtEnd;
        state.counters["reopened"] = static_cast<double>(attacker.reopened);
        state.counters["server_peak_growth_mib"] = (peakKiB - rssBeforeKiB) / 1024;
    }
}

BENCHMARK(BM_ServerHeldConnections)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bumpfall::server
