#include "PostgresStore.h"
#include "SqliteStore.h"
#include "Store.h"

#include <stdexcept>

namespace bumpfall::server {

std::unique_ptr<Store> OpenStore(const std::string& url, const std::string& sqliteSync, int pgPoolSize) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (url.rfind(kSqlite, 0) == 0) {
        return std::make_unique<SqliteStore>(url.substr(kSqlite.size()), sqliteSync, 16);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStore>(url, pgPoolSize);
    }
    throw std::runtime_error("unknown database URL scheme (sqlite:PATH or postgresql://...)");
}

}  // namespace bumpfall::server
