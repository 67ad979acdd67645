#include "SqliteConnection.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace bumpfall::server {
namespace {

// SQLite keeps only the latest error of a connection, so this must run before any other call on
// db.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

SqliteConnection::Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so value may be a temporary. Parameters count from
// 1, while the columns read below count from 0.
SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, const std::string& value) {
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index,
                                                               const std::optional<std::string>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index,
                                                               const std::optional<int32_t>& value) {
    // The cast picks the int64_t overload; a bare int32_t would convert equally well to int64_t
    // and double, and the call would be ambiguous.
    return value ? Bind(index, static_cast<int64_t>(*value)) : BindNull(index);
}

SqliteConnection::Statement& SqliteConnection::Statement::Bind(int index,
                                                               const std::optional<double>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

SqliteConnection::Statement& SqliteConnection::Statement::BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

// sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound next
// time is then NULL and not a leftover. The result of the reset is ignored because it only repeats
// an error that Step has already thrown.
void SqliteConnection::Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// True means a row is ready to read, false that the statement has finished. Anything else throws,
// including a lock still held after the busy timeout.
bool SqliteConnection::Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail(sqlite3_db_handle(stmt_), "step");
}

void SqliteConnection::Statement::Run() {
    while (Step()) {
    }
}

int SqliteConnection::Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

bool SqliteConnection::Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string SqliteConnection::Statement::Text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and change its
    // size. NULL comes back as an empty string; IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

int64_t SqliteConnection::Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteConnection::Statement::Real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

SqliteConnection::SqliteConnection(const std::string& path, const std::string& sync, int cacheKiB) {
    // Memory statistics put one global mutex on every allocation of every connection. This only
    // takes effect before SQLite's first use in the process, and is harmless after.
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which must be closed here because the
        // destructor does not run when the constructor throws. The message is copied first, as it
        // belongs to the handle.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("sqlite: cannot open " + path + ": " + message);
    }
    // Waits up to 5 s for another connection's lock before giving up with a busy error.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // WAL with NORMAL keeps every committed transaction through a crash of the process;
    // FULL also through a power cut, at the price of one fsync per commit.
    Exec("PRAGMA synchronous=" + std::string(sync == "full" ? "FULL" : "NORMAL"));
    // SQLite normally leaves foreign keys unenforced, and the setting holds for this connection
    // only.
    Exec("PRAGMA foreign_keys=ON");
    // No memory map: a growing file makes every connection remap it and fault its pages in again.
    Exec("PRAGMA cache_size=-" + std::to_string(cacheKiB));
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses to close while statements are still alive, and the map would otherwise
    // be destroyed only after this body.
    statements_.clear();
    sqlite3_close(db_);
}

void SqliteConnection::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + message);
    }
}

// Compiles each SQL text once and reuses it. Values belong in Bind and not in the text, since each
// distinct text adds an entry that stays. Asking twice for the same text gives the same statement,
// so two uses of it must not overlap.
SqliteConnection::Handle SqliteConnection::Prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK) {
            Fail(db_, "prepare");
        }
        found = statements_.emplace(sql, std::make_unique<Statement>(stmt)).first;
    }
    return Handle(*found->second);
}

// Counts the rows of the latest INSERT, UPDATE or DELETE, so read it before the next write.
int64_t SqliteConnection::Changes() const {
    return sqlite3_changes64(db_);
}

}  // namespace bumpfall::server
