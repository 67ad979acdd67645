#pragma once

#include "SqliteConnection.h"
#include "matchmaking/MatchSql.h"

#include <mutex>

namespace bumpfall::server {

// One connection of its own beside the store's, taking the database's write lock for each transaction.
class SqliteMatchSql final : public MatchSql {
public:
    SqliteMatchSql(const std::string& path, const std::string& sync) : connection_(path, sync, 2048) {}

    void InTransaction(const std::function<void()>& work) override;
    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params) override;

private:
    std::mutex mutex_;
    SqliteConnection connection_;
};

}  // namespace bumpfall::server
