/*
 * Runs matchmaking transactions on an SQLite connection, with a mutex keeping threads apart; Query
 * relies on InTransaction holding that mutex.
 */
#include "matchmaking/SqliteMatchSql.h"

namespace bumpfall::server {

void SqliteMatchSql::InTransaction(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock before the first read, so no other process can write between
    // a seat check and its insert.
    connection_.Exec("BEGIN IMMEDIATE");
    try {
        work();
        connection_.Exec("COMMIT");
    } catch (...) {
        connection_.Exec("ROLLBACK");
        throw;
    }
}

std::vector<SqlRow> SqliteMatchSql::Query(const std::string& sql, const std::vector<SqlParam>& params) {
    auto statement = connection_.Prepare(sql);
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] binds to ?1.
        std::visit([&](const auto& value) { statement->Bind(static_cast<int>(i + 1), value); }, params[i]);
    }
    std::vector<SqlRow> rows;
    int columns = -1;
    while (statement->Step()) {
        if (columns < 0) {
            columns = statement->ColumnCount();
        }
        SqlRow& row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            row.push_back(statement->IsNull(c) ? std::nullopt
                                               : std::optional<std::string>(statement->Text(c)));
        }
    }
    return rows;
}

}  // namespace bumpfall::server
