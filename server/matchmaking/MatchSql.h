#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace bumpfall::server {

using SqlParam = std::variant<int64_t, std::string>;
// A result row: each column as text, none for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

// The matchmaking tables' connection: statements are written once, with ?1, ?2 … placeholders, for
// both engines. Transactions are serialised across every process on the database, so that a seat is
// handed out by one of them at a time.
class MatchSql {
public:
    virtual ~MatchSql() = default;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    virtual void InTransaction(const std::function<void()>& work) = 0;
    // Only inside InTransaction's work.
    virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params) = 0;
};

// A connection of its own to the store at `url` ("sqlite:PATH" or "postgresql://..."), whose schema the
// store has already brought up to date.
std::unique_ptr<MatchSql> OpenMatchSql(const std::string& url, const std::string& sqliteSync);

int64_t SqlInt(const std::optional<std::string>& column);

}  // namespace bumpfall::server
