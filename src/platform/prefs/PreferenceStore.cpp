#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefsException.h"

namespace bumpfall {

namespace {

// Stored in the `kind` column; the numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value)";
constexpr int kBusyTimeoutMs = 2000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement and drops its bindings when a use of it ends, so it never keeps pointing at a
// caller's key.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* used) : statement(used) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text is still a text.
    return sqlite3_bind_text64(statement, index, text.data() != nullptr ? text.data() : "", text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// Codes that say the file's content is not a store we can read, as opposed to a passing I/O or lock
// problem. SQLITE_ERROR here means the file is a database with a schema we do not know.
bool IsDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames `file` and its WAL companions to `<file>.corrupt-<UTC time>[-n]`; empty path on failure.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target = base;
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(file, target, error);
    if (error) {
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + companion;
        if (std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, target.string() + companion, error);
        }
    }
    return target;
}

// A URI that names `file` for sqlite3_open_v2 with SQLITE_OPEN_URI, followed by `query`.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += kHex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

}  // namespace

struct PreferenceStore::Connection {
    sqlite3* db = nullptr;
    Statement select;
    Statement upsert;
    Statement erase;
    Statement eraseAll;

    ~Connection() {
        select.reset();
        upsert.reset();
        erase.reset();
        eraseAll.reset();
        sqlite3_close_v2(db);
    }

    // Opens `name` and checks that it is a usable store. On failure returns null and sets the SQLite
    // result code and message.
    static std::unique_ptr<Connection> Open(const std::string& name, int& code, std::string& message) {
        auto connection = std::make_unique<Connection>();
        code = sqlite3_open_v2(name.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(connection->db, 1);
            sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
            code = connection->Prepare(message);
            // Without write access SQLite falls back to reading; such a store would refuse every write.
            if (code == SQLITE_OK && sqlite3_db_readonly(connection->db, "main") == 1) {
                code = SQLITE_READONLY;
                message = "the file is read-only";
            }
        } else {
            message = connection->db != nullptr ? sqlite3_errmsg(connection->db) : sqlite3_errstr(code);
        }
        return code == SQLITE_OK ? std::move(connection) : nullptr;
    }

    // Sets the file up (WAL, schema) and prepares the statements; stops at the first failure.
    int Prepare(std::string& message) {
        int code = SQLITE_OK;
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
            if ((code = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr)) != SQLITE_OK) {
                message = sqlite3_errmsg(db);
                return code;
            }
        }
        if ((code = QuickCheck(message)) != SQLITE_OK) {
            return code;
        }
        if ((code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK ||
            (code = PrepareOne("SELECT kind, value FROM prefs WHERE key = ?1", select)) != SQLITE_OK ||
            (code = PrepareOne("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                               upsert)) != SQLITE_OK ||
            (code = PrepareOne("DELETE FROM prefs WHERE key = ?1", erase)) != SQLITE_OK ||
            (code = PrepareOne("DELETE FROM prefs", eraseAll)) != SQLITE_OK) {
            message = sqlite3_errmsg(db);
        }
        return code;
    }

    int PrepareOne(const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        return code;
    }

    int QuickCheck(std::string& message) {
        Statement check;
        int code = PrepareOne("PRAGMA quick_check", check);
        if (code != SQLITE_OK) {
            message = sqlite3_errmsg(db);
            return code;
        }
        code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) {
            message = sqlite3_errmsg(db);
            return code;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok") {
            message = verdict != nullptr ? verdict : "quick_check gave no verdict";
            // The verdict lists one problem per line; the log takes one line per event.
            std::replace(message.begin(), message.end(), '\n', ' ');
            return SQLITE_CORRUPT;
        }
        return SQLITE_OK;
    }

    // Copies every entry of the store `file` into this one, reading `file` without writing to it or
    // beside it. The number of entries, or nothing when `file` cannot be read.
    std::optional<int> CopyFrom(const std::filesystem::path& file) {
        // A reader of a WAL file needs its index beside it; where that cannot be made (a read-only
        // directory), the file is read as it stands.
        for (const char* query : {"mode=ro", "immutable=1"}) {
            if (const std::optional<int> copied = CopyFrom(FileUri(file, query))) {
                return copied;
            }
        }
        return std::nullopt;
    }

    std::optional<int> CopyFrom(const std::string& uri) {
        sqlite3* source = nullptr;
        const bool opened = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                            nullptr) == SQLITE_OK;
        std::optional<int> copied;
        sqlite3_stmt* rows = nullptr;
        if (opened && sqlite3_prepare_v2(source, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) ==
                          SQLITE_OK) {
            const Statement owned(rows);
            int count = 0;
            int code = SQLITE_ROW;
            while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
                sqlite3_stmt* statement = upsert.get();
                StatementUse use(statement);
                sqlite3_bind_value(statement, 1, sqlite3_column_value(rows, 0));
                sqlite3_bind_value(statement, 2, sqlite3_column_value(rows, 1));
                sqlite3_bind_value(statement, 3, sqlite3_column_value(rows, 2));
                if (sqlite3_step(statement) != SQLITE_DONE) {
                    break;
                }
                ++count;
            }
            if (code == SQLITE_DONE) {
                copied = count;
            }
        }
        sqlite3_close_v2(source);
        return copied;
    }

    [[noreturn]] void Refuse(const char* what) const {
        throw PlayerPrefsException(std::string("PlayerPrefs: ") + what + " refused: " + sqlite3_errmsg(db));
    }

    void Run(sqlite3_stmt* statement, const char* what) const {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            Refuse(what);
        }
    }

    template <typename BindValue>
    void Upsert(std::string_view key, Kind kind, BindValue bindValue) {
        sqlite3_stmt* statement = upsert.get();
        StatementUse use(statement);
        if (BindText(statement, 1, key) != SQLITE_OK ||
            sqlite3_bind_int(statement, 2, static_cast<int>(kind)) != SQLITE_OK ||
            bindValue(statement) != SQLITE_OK) {
            Refuse("write");
        }
        Run(statement, "write");
    }

    // Looks `key` up; `read` turns the value column into the answer when the entry is of `kind`.
    template <typename Read>
    auto Lookup(std::string_view key, std::optional<Kind> kind, Read read)
        -> std::optional<decltype(read(nullptr))> {
        sqlite3_stmt* statement = select.get();
        StatementUse use(statement);
        if (BindText(statement, 1, key) != SQLITE_OK) {
            return std::nullopt;
        }
        const int code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            if (!kind || sqlite3_column_int(statement, 0) == static_cast<int>(*kind)) {
                return read(statement);
            }
        } else if (code != SQLITE_DONE) {
            Log::Error(std::string("PlayerPrefs: read failed: ") + sqlite3_errmsg(db));
        }
        return std::nullopt;
    }
};

PreferenceStore::PreferenceStore(std::filesystem::path path) : file(std::move(path)) {
    int code = SQLITE_OK;
    std::string message;
    connection = Connection::Open(file.string(), code, message);
    if (!connection && IsDamaged(code) && std::filesystem::exists(file)) {
        const std::filesystem::path aside = MoveAside(file);
        if (!aside.empty()) {
            Log::Error("PlayerPrefs: " + file.string() + " is unreadable (" + message + "); kept as " +
                       aside.string() + ", starting with an empty store");
            connection = Connection::Open(file.string(), code, message);
        }
    }
    persistent = connection != nullptr;
    if (persistent) {
        return;
    }
    const std::string reason = message;
    connection = Connection::Open(":memory:", code, message);
    std::error_code error;
    const std::optional<int> copied =
        connection && std::filesystem::exists(file, error) ? connection->CopyFrom(file) : std::nullopt;
    if (copied) {
        // A store that can be read but not written (a read-only copy): play on what it holds.
        Log::Warning("PlayerPrefs: " + file.string() + " cannot be written (" + reason + "); its " +
                     std::to_string(*copied) +
                     " entries were read, and changes are kept in memory for this run only");
    } else {
        Log::Error("PlayerPrefs: cannot use " + file.string() + " (" + reason +
                   "); preferences are kept in memory for this run");
    }
}

PreferenceStore::~PreferenceStore() = default;

PreferenceStore::Connection& PreferenceStore::Writable() {
    if (!connection) {
        throw PlayerPrefsException("PlayerPrefs: no store could be opened");
    }
    return *connection;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Writable().Upsert(key, Kind::Int, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL; GetFloat turns it back.
    Writable().Upsert(key, Kind::Float,
                      [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Writable().Upsert(key, Kind::String, [value](sqlite3_stmt* s) { return BindText(s, 3, value); });
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Connection& writable = Writable();
    sqlite3_stmt* statement = writable.erase.get();
    StatementUse use(statement);
    if (BindText(statement, 1, key) != SQLITE_OK) {
        writable.Refuse("delete");
    }
    writable.Run(statement, "delete");
}

void PreferenceStore::DeleteAll() {
    Connection& writable = Writable();
    StatementUse use(writable.eraseAll.get());
    writable.Run(writable.eraseAll.get(), "delete");
}

std::optional<std::int32_t> PreferenceStore::GetInt(std::string_view key) const {
    if (!connection) {
        return std::nullopt;
    }
    return connection->Lookup(key, Kind::Int, [](sqlite3_stmt* s) {
        return static_cast<std::int32_t>(sqlite3_column_int64(s, 1));
    });
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) const {
    if (!connection) {
        return std::nullopt;
    }
    return connection->Lookup(key, Kind::Float, [](sqlite3_stmt* s) {
        return sqlite3_column_type(s, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                        : static_cast<float>(sqlite3_column_double(s, 1));
    });
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    if (!connection) {
        return std::nullopt;
    }
    return connection->Lookup(key, Kind::String, [](sqlite3_stmt* s) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
        return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    });
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return connection &&
           connection->Lookup(key, std::nullopt, [](sqlite3_stmt*) { return true; }).has_value();
}

void PreferenceStore::Save() {
    if (!connection) {
        return;
    }
    const int code =
        sqlite3_wal_checkpoint_v2(connection->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Log::Error(std::string("PlayerPrefs: save failed: ") + sqlite3_errmsg(connection->db));
    }
}

}  // namespace bumpfall
