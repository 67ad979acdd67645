/*
 * Picks the store by the scheme at the start of the database URL; what a store's constructor
 * throws passes through to the caller.
 */
#include "PostgresStore.h"
#include "SqliteStore.h"
#include "Store.h"

#include <stdexcept>
#include <string_view>

namespace bumpfall::server {

std::string SqlitePathOf(const std::string& url) {
    constexpr std::string_view kSqlite = "sqlite:";
    return url.rfind(kSqlite, 0) == 0 ? url.substr(kSqlite.size()) : std::string();
}

std::unique_ptr<Store> OpenStore(const std::string& url, const std::string& sqliteSync, int pgPoolSize) {
    // A bare "sqlite:" also gives an empty path, matches no scheme below and ends in the
    // exception.
    if (const std::string path = SqlitePathOf(url); !path.empty()) {
        return std::make_unique<SqliteStore>(path, sqliteSync, 16);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStore>(url, pgPoolSize);
    }
    throw std::runtime_error("unknown database URL scheme (sqlite:PATH or postgresql://...)");
}

}  // namespace bumpfall::server
