/*
 * Ties the server harness to googletest. The Backend parameter decides which database SetUp
 * creates, StartServer points a server at it, and the macro instantiates a suite for both engines.
 * When PostgreSQL is not configured, SetUp skips and leaves database null, so a derived SetUp has
 * to check it before starting a server.
 */
#pragma once

#include "server/ServerHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace bumpfall::server::test {

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Backend.
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << BackendName(backend);
}

// A test run once per storage engine, with a fresh database each time.
class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Postgres && !TestDatabase::PostgresAvailable()) {
            GTEST_SKIP() << "BUMPFALL_TEST_PG_URL is not set: the PostgreSQL server tests are skipped "
                            "(./test.sh starts a private cluster)";
        }
        // The previous test's fixture is gone by now, so no rows carry over from one test to the
        // next.
        database = std::make_unique<TestDatabase>(GetParam());
    }

    std::unique_ptr<ServerProcess> StartServer(std::vector<std::string> args = {},
                                               std::vector<std::pair<std::string, std::string>> env = {}) {
        return std::make_unique<ServerProcess>(database->Url(), std::move(args), std::move(env));
    }

    std::unique_ptr<TestDatabase> database;
};

// Use it once per suite, after the fixture and in the same namespace.
#define BUMPFALL_ON_BOTH_BACKENDS(Suite)                                \
    INSTANTIATE_TEST_SUITE_P(                                           \
        Backends, Suite,                                                \
        ::testing::Values(::bumpfall::server::test::Backend::Sqlite,    \
                          ::bumpfall::server::test::Backend::Postgres), \
        [](const auto& backend) { return ::bumpfall::server::test::BackendName(backend.param); })

}  // namespace bumpfall::server::test
