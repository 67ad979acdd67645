/*
 * Chooses the database engine from the URL and turns text columns into numbers; a URL without an
 * SQLite path goes to PostgreSQL, where sqliteSync has no effect.
 */
#include "Store.h"
#include "matchmaking/PostgresMatchSql.h"
#include "matchmaking/SqliteMatchSql.h"

#include <charconv>
#include <stdexcept>

namespace bumpfall::server {

std::unique_ptr<MatchSql> OpenMatchSql(const std::string& url, const std::string& sqliteSync) {
    if (const std::string path = SqlitePathOf(url); !path.empty()) {
        return std::make_unique<SqliteMatchSql>(path, sqliteSync);
    }
    return std::make_unique<PostgresMatchSql>(url);
}

// NULL, empty text and values beyond 64 bits throw, rolling back the surrounding transaction.
int64_t SqlInt(const std::optional<std::string>& column) {
    int64_t value = 0;
    if (!column ||
        std::from_chars(column->data(), column->data() + column->size(), value).ec != std::errc()) {
        throw std::runtime_error("matchmaking: a number column holds no number");
    }
    return value;
}

}  // namespace bumpfall::server
