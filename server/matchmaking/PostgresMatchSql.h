#pragma once

#include "matchmaking/MatchSql.h"

#include <memory>
#include <mutex>

namespace bumpfall::server {

// One connection of its own per process; each transaction first takes a transaction-level advisory
// lock that every server process on the database shares.
class PostgresMatchSql final : public MatchSql {
public:
    explicit PostgresMatchSql(const std::string& url);
    ~PostgresMatchSql() override;

    void InTransaction(const std::function<void()>& work) override;
    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params) override;

private:
    struct Connection;  // a pqxx connection and the transaction InTransaction runs on it

    std::string url_;
    std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace bumpfall::server
