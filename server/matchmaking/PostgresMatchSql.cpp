/*
 * Runs matchmaking transactions on one PostgreSQL connection, opened on first use. InTransaction
 * publishes its running transaction through the Connection, and Query picks it up there, so Query
 * works only from inside the callback.
 */
#include "matchmaking/PostgresMatchSql.h"

#include <pqxx/pqxx>

#include <cctype>

namespace bumpfall::server {
namespace {

// Serialises seat allocation across processes; the schema migration's lock is another number.
constexpr int64_t kMatchmakingLock = 0x42554d51;

// "?N" placeholders as PostgreSQL's "$N"; the statements are our own constants.
std::string WithDollarPlaceholders(const std::string& sql) {
    std::string out = sql;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '?' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) {
            out[i] = '$';
        }
    }
    return out;
}

}  // namespace

// `transaction` borrows a local of InTransaction and is null outside the callback.
struct PostgresMatchSql::Connection {
    explicit Connection(const std::string& url) : c(url) {}
    pqxx::connection c;
    pqxx::work* transaction = nullptr;
};

PostgresMatchSql::PostgresMatchSql(const std::string& url) : url_(url) {}

PostgresMatchSql::~PostgresMatchSql() = default;

void PostgresMatchSql::InTransaction(const std::function<void()>& work) {
    // Held for the whole callback, so threads take turns on the connection; the callback must not
    // call InTransaction again, as the mutex is not recursive.
    std::lock_guard lock(mutex_);
    // A connection lost to a database restart is replaced on the next transaction.
    if (!connection_ || !connection_->c.is_open()) {
        connection_ = std::make_unique<Connection>(url_);
    }
    try {
        pqxx::work w(connection_->c);
        // The lock comes before any read, so a seat count cannot go stale before the insert based
        // on it. PostgreSQL releases it at commit or rollback.
        w.exec_params("SELECT pg_advisory_xact_lock($1)", kMatchmakingLock);
        connection_->transaction = &w;
        work();
        connection_->transaction = nullptr;
        w.commit();
    } catch (const pqxx::broken_connection&) {
        // Unwinding has already destroyed the transaction, so the connection beneath it can go.
        connection_.reset();
        throw;
    } catch (...) {
        connection_->transaction = nullptr;
        throw;
    }
}

std::vector<SqlRow> PostgresMatchSql::Query(const std::string& sql, const std::vector<SqlParam>& params) {
    std::vector<std::string> texts;
    for (const SqlParam& param : params) {
        // Numbers travel as text too; the server converts them to the types the statement needs.
        texts.push_back(std::holds_alternative<int64_t>(param) ? std::to_string(std::get<int64_t>(param))
                                                               : std::get<std::string>(param));
    }
    const pqxx::result result = connection_->transaction->exec_params(
        WithDollarPlaceholders(sql), pqxx::prepare::make_dynamic_params(texts));
    std::vector<SqlRow> rows;
    for (const pqxx::row& r : result) {
        SqlRow& row = rows.emplace_back();
        for (const pqxx::field& f : r) {
            row.push_back(f.is_null() ? std::nullopt : std::optional<std::string>(f.c_str()));
        }
    }
    return rows;
}

}  // namespace bumpfall::server
