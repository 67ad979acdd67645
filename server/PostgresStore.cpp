/*
 * Stores the server's accounts, sessions, player data, settings and analytics events in PostgreSQL
 * through libpqxx. The constructor brings the schema up to date and fills a pool of connections,
 * each with the same prepared statements. Calls borrow a connection through WithConnection, which
 * blocks while none is idle and gives it back however the call ends. A nontransaction commits its
 * statement by itself; steps that must stand or fall together run in a pqxx::work, which rolls
 * back if it is left without a commit. Database errors reach the caller as exceptions.
 */
#include "PostgresStore.h"

#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <stdexcept>
#include <tuple>
#include <utility>

namespace bumpfall::server {
namespace {

// Each entry moves the schema one version up; entries are never edited once released.
const std::vector<std::string> kMigrations = {
    R"(
CREATE TABLE accounts (uid TEXT PRIMARY KEY, created_at BIGINT NOT NULL);
CREATE TABLE providers (
    provider TEXT NOT NULL, subject TEXT NOT NULL, uid TEXT NOT NULL REFERENCES accounts(uid),
    linked_at BIGINT NOT NULL, PRIMARY KEY (provider, subject), UNIQUE (uid, provider));
CREATE TABLE sessions (
    access_hash TEXT PRIMARY KEY, refresh_hash TEXT NOT NULL UNIQUE, uid TEXT NOT NULL REFERENCES accounts(uid),
    access_expires_at BIGINT NOT NULL, refresh_expires_at BIGINT NOT NULL);
CREATE INDEX sessions_by_refresh_expiry ON sessions (refresh_expires_at);
CREATE TABLE userdata (
    uid TEXT PRIMARY KEY, username TEXT, trophy INTEGER, level DOUBLE PRECISION, coin INTEGER,
    countrycode TEXT, gamedata TEXT);
CREATE TABLE leaderboards (
    uid TEXT PRIMARY KEY, username TEXT NOT NULL, trophy INTEGER NOT NULL, level DOUBLE PRECISION NOT NULL,
    countrycode TEXT NOT NULL, row_timestamp BIGINT NOT NULL);
CREATE INDEX leaderboards_by_trophy ON leaderboards (trophy DESC, row_timestamp ASC, uid ASC);
CREATE TABLE remote_config (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at BIGINT NOT NULL);
CREATE TABLE user_properties (uid TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (uid, name));
CREATE TABLE events (
    id BIGSERIAL PRIMARY KEY, received_at BIGINT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,
    params TEXT NOT NULL, client_time BIGINT, user_properties TEXT NOT NULL);
CREATE INDEX events_by_time ON events (received_at);
)",
    R"(
ALTER TABLE accounts ADD COLUMN last_seen_at BIGINT;
UPDATE accounts SET last_seen_at = created_at;
CREATE INDEX accounts_by_last_seen ON accounts (last_seen_at);
ALTER TABLE sessions ADD COLUMN family TEXT;
UPDATE sessions SET family = access_hash;
CREATE INDEX sessions_by_family ON sessions (family);
CREATE INDEX sessions_by_uid ON sessions (uid);
CREATE TABLE spent_refresh_tokens (
    refresh_hash TEXT PRIMARY KEY, family TEXT NOT NULL, uid TEXT NOT NULL, successor_hash TEXT NOT NULL,
    salt TEXT NOT NULL, spent_at BIGINT NOT NULL, expires_at BIGINT NOT NULL);
CREATE INDEX spent_refresh_tokens_by_expiry ON spent_refresh_tokens (expires_at);
CREATE TABLE analytics_usage (uid TEXT NOT NULL, day BIGINT NOT NULL, bytes BIGINT NOT NULL, PRIMARY KEY (uid, day));
)",
    // Matchmaking: the arenas that host online matches, the matches, their seats and results (times in
    // milliseconds).
    R"(
CREATE TABLE arenas (arena_id TEXT PRIMARY KEY, address TEXT NOT NULL, capacity INTEGER NOT NULL, heartbeat_ms BIGINT NOT NULL);
CREATE TABLE matches (
    match_id TEXT PRIMARY KEY, arena_id TEXT NOT NULL, seats INTEGER NOT NULL, created_ms BIGINT NOT NULL,
    starts_ms BIGINT NOT NULL, finished_ms BIGINT);
CREATE INDEX matches_unfinished ON matches (created_ms) WHERE finished_ms IS NULL;
CREATE INDEX matches_by_arena ON matches (arena_id, created_ms);
CREATE TABLE match_seats (
    match_id TEXT NOT NULL, seat INTEGER NOT NULL, uid TEXT NOT NULL, ticket_id TEXT NOT NULL UNIQUE,
    joined_ms BIGINT NOT NULL, PRIMARY KEY (match_id, seat), UNIQUE (match_id, uid));
CREATE INDEX match_seats_by_uid ON match_seats (uid);
CREATE TABLE match_results (
    match_id TEXT NOT NULL, seat INTEGER NOT NULL, uid TEXT, place INTEGER NOT NULL, knockouts INTEGER NOT NULL,
    PRIMARY KEY (match_id, seat));
)",
};

constexpr int64_t kSecondsPerDay = 86400;

// Anonymous accounts that hold nothing: no provider, node, row or session left after the purge.
const std::string kIdleAccounts =
    "SELECT uid FROM accounts a WHERE last_seen_at < $1 AND NOT EXISTS (SELECT 1 FROM providers p WHERE "
    "p.uid = a.uid) AND NOT EXISTS (SELECT 1 FROM userdata u WHERE u.uid = a.uid) AND NOT EXISTS (SELECT 1 "
    "FROM leaderboards l WHERE l.uid = a.uid) AND NOT EXISTS (SELECT 1 FROM sessions s WHERE s.uid = a.uid)";

// Any number appears fine as long as every server agrees on it: it serialises schema migration.
constexpr int64_t kMigrationLock = 0x42554d50;

// RowFrom reads these columns by position and write_row binds its six parameters in this order, so
// a change here must be carried into both.
constexpr const char* kRowColumns = "uid, username, trophy, level, countrycode, row_timestamp";

// Prepared by name on each pooled connection, with parameters bound by position, so the arguments
// of a call must follow the $ numbers. Some conditions in the SQL carry rules the callers lean on:
// rotate_session skips expired tokens, and count_usage returns no row when an addition would pass
// the daily limit.
const std::vector<std::pair<std::string, std::string>> kStatements = {
    {"create_account", "INSERT INTO accounts (uid, created_at, last_seen_at) VALUES ($1, $2, $2)"},
    {"account_seen", "UPDATE accounts SET last_seen_at = $2 WHERE uid = $1"},
    {"account_exists", "SELECT 1 FROM accounts WHERE uid = $1"},
    {"find_subject", "SELECT uid FROM providers WHERE provider = $1 AND subject = $2"},
    {"find_provider", "SELECT 1 FROM providers WHERE uid = $1 AND provider = $2"},
    {"insert_provider", "INSERT INTO providers (provider, subject, uid, linked_at) VALUES ($1, $2, $3, $4)"},
    {"delete_provider", "DELETE FROM providers WHERE uid = $1 AND provider = $2"},
    {"providers", "SELECT provider FROM providers WHERE uid = $1 ORDER BY provider"},
    {"insert_session",
     "INSERT INTO sessions (access_hash, refresh_hash, uid, family, access_expires_at, refresh_expires_at) "
     "VALUES ($1, $2, $3, $4, $5, $6)"},
    {"find_access", "SELECT uid, access_expires_at FROM sessions WHERE access_hash = $1"},
    {"rotate_session",
     "UPDATE sessions SET access_hash = $1, refresh_hash = $2, access_expires_at = $3, refresh_expires_at = "
     "$4 WHERE refresh_hash = $5 AND refresh_expires_at > $6 RETURNING uid, family"},
    {"spend_refresh",
     "INSERT INTO spent_refresh_tokens (refresh_hash, family, uid, successor_hash, salt, spent_at, "
     "expires_at) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7)"},
    {"find_spent",
     "SELECT family, uid, successor_hash, salt, spent_at FROM spent_refresh_tokens WHERE refresh_hash = $1"},
    {"find_refresh", "SELECT access_expires_at, refresh_expires_at FROM sessions WHERE refresh_hash = $1"},
    {"end_family", "DELETE FROM sessions WHERE family = $1"},
    {"delete_session", "DELETE FROM sessions WHERE access_hash = $1"},
    {"purge_sessions", "DELETE FROM sessions WHERE refresh_expires_at <= $1"},
    {"purge_spent", "DELETE FROM spent_refresh_tokens WHERE expires_at <= $1"},
    {"purge_usage", "DELETE FROM analytics_usage WHERE day < $1"},
    {"purge_events", "DELETE FROM events WHERE received_at < $1"},
    {"purge_idle_properties", "DELETE FROM user_properties WHERE uid IN (" + kIdleAccounts + ")"},
    {"purge_idle_spent", "DELETE FROM spent_refresh_tokens WHERE uid IN (" + kIdleAccounts + ")"},
    {"purge_idle_usage", "DELETE FROM analytics_usage WHERE uid IN (" + kIdleAccounts + ")"},
    {"purge_idle_accounts", "DELETE FROM accounts WHERE uid IN (" + kIdleAccounts + ")"},
    {"count_usage",
     "INSERT INTO analytics_usage AS u (uid, day, bytes) VALUES ($1, $2, $3) ON CONFLICT (uid, day) DO "
     "UPDATE "
     "SET bytes = u.bytes + EXCLUDED.bytes WHERE u.bytes + EXCLUDED.bytes <= $4 RETURNING u.bytes"},
    {"read_userdata",
     "SELECT username, trophy, level, coin, countrycode, gamedata FROM userdata WHERE uid = $1"},
    {"delete_userdata", "DELETE FROM userdata WHERE uid = $1"},
    {"write_userdata",
     "INSERT INTO userdata (uid, username, trophy, level, coin, countrycode, gamedata) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (uid) DO UPDATE SET username = EXCLUDED.username, "
     "trophy = EXCLUDED.trophy, level = EXCLUDED.level, coin = EXCLUDED.coin, "
     "countrycode = EXCLUDED.countrycode, gamedata = EXCLUDED.gamedata"},
    {"update_userdata",
     "INSERT INTO userdata AS u (uid, username, trophy, level, coin, countrycode, gamedata) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (uid) DO UPDATE SET "
     "username = COALESCE(EXCLUDED.username, u.username), trophy = COALESCE(EXCLUDED.trophy, u.trophy), "
     "level = COALESCE(EXCLUDED.level, u.level), coin = COALESCE(EXCLUDED.coin, u.coin), "
     "countrycode = COALESCE(EXCLUDED.countrycode, u.countrycode), "
     "gamedata = COALESCE(EXCLUDED.gamedata, u.gamedata)"},
    {"read_row", std::string("SELECT ") + kRowColumns + " FROM leaderboards WHERE uid = $1"},
    {"write_row", std::string("INSERT INTO leaderboards (") + kRowColumns +
                      ") VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (uid) DO UPDATE SET "
                      "username = EXCLUDED.username, trophy = EXCLUDED.trophy, level = EXCLUDED.level, "
                      "countrycode = EXCLUDED.countrycode, row_timestamp = EXCLUDED.row_timestamp"},
    {"top_rows", std::string("SELECT ") + kRowColumns +
                     " FROM leaderboards ORDER BY trophy DESC, row_timestamp ASC, uid ASC LIMIT $1"},
    {"read_config", "SELECT key, value, updated_at FROM remote_config ORDER BY key"},
    {"write_config",
     "INSERT INTO remote_config (key, value, updated_at) VALUES ($1, $2, $3) ON CONFLICT (key) "
     "DO UPDATE SET value = EXCLUDED.value, updated_at = EXCLUDED.updated_at"},
    {"delete_config", "DELETE FROM remote_config WHERE key = $1"},
    {"write_property",
     "INSERT INTO user_properties (uid, name, value) VALUES ($1, $2, $3) ON CONFLICT (uid, name) "
     "DO UPDATE SET value = EXCLUDED.value"},
    {"read_properties", "SELECT name, value FROM user_properties WHERE uid = $1"},
    {"insert_event",
     "INSERT INTO events (received_at, uid, name, params, client_time, user_properties) "
     "VALUES ($1, $2, $3, $4, $5, $6)"},
    {"read_events",
     "SELECT id, received_at, uid, name, params, client_time, user_properties FROM events "
     "WHERE received_at >= $1 ORDER BY id"},
};

template <typename T>
std::optional<T> Opt(const pqxx::field& f) {
    return f.is_null() ? std::nullopt : std::optional<T>(f.as<T>());
}

// For rows selected with kRowColumns only, since the fields are taken by number. The columns are
// NOT NULL, so no optional is needed.
LeaderboardRow RowFrom(const pqxx::row& r) {
    return {r[0].as<std::string>(), r[1].as<std::string>(), r[2].as<int32_t>(),
            r[3].as<double>(),      r[4].as<std::string>(), r[5].as<int64_t>()};
}

}  // namespace

struct PostgresStore::Connection {
    explicit Connection(const std::string& url) : c(url) {}
    pqxx::connection c;
};

// The statements name tables and columns that Migrate creates, so it runs before the first
// Connect. poolSize must be at least 1: with nothing in idle_, WithConnection would wait forever.
PostgresStore::PostgresStore(const std::string& url, int poolSize) : url_(url) {
    Migrate();
    for (int i = 0; i < poolSize; ++i) {
        idle_.push_back(Connect());
    }
}

// Defaulted at this point because destroying the pooled pointers needs the complete Connection
// type.
PostgresStore::~PostgresStore() = default;

// Prepared statements belong to one database session, so a replacement connection needs them all
// over again.
std::unique_ptr<PostgresStore::Connection> PostgresStore::Connect() {
    auto connection = std::make_unique<Connection>(url_);
    for (const auto& [name, sql] : kStatements) {
        connection->c.prepare(name, sql);
    }
    return connection;
}

// Runs work with a connection nobody else holds and returns its result. The pool keeps its number
// of slots on every path, even if a slot holds null for a time. work must not call a store method
// that borrows again: it would need a second slot, and if all slots were held by such callers,
// none would be freed.
template <typename F>
auto PostgresStore::WithConnection(F&& work) {
    std::unique_ptr<Connection> connection;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return !idle_.empty(); });
        connection = std::move(idle_.back());
        idle_.pop_back();
    }
    // Declared after connection, so it is destroyed first and can still move the pointer back into
    // the pool.
    struct GiveBack {
        PostgresStore* store;
        std::unique_ptr<Connection>& connection;
        ~GiveBack() {
            // A connection lost to a database restart is replaced on its next use.
            std::lock_guard lock(store->mutex_);
            store->idle_.push_back(std::move(connection));
            store->freed_.notify_one();
        }
    } giveBack{this, connection};
    // A slot is null after a break, and its connection may have closed. The check comes after
    // giveBack is set up, so a Connect that throws still returns the slot.
    if (!connection || !connection->c.is_open()) {
        connection = Connect();
    }
    try {
        return work(connection->c);
    } catch (const pqxx::broken_connection&) {
        // Dropping the broken connection puts null into the pool, and the next borrower connects
        // anew. The failed work is not repeated; its caller gets the exception.
        connection.reset();
        throw;
    }
}

// Applies the missing schema steps in one transaction, so that a failure in any of them leaves the
// old version whole. With three entries and a stored version of 1, it runs entries 1 and 2 and
// stores 3.
void PostgresStore::Migrate() {
    pqxx::connection connection(url_);
    pqxx::work w(connection);
    // Taken before the version is read and held until the transaction ends: a second server
    // starting at the same time waits here, then reads the version the first one committed.
    w.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const pqxx::result r = w.exec("SELECT version FROM schema_version");
    int64_t version = 0;
    if (r.empty()) {
        w.exec("INSERT INTO schema_version VALUES (0)");
    } else {
        version = r[0][0].as<int64_t>();
    }
    // This server has no entries for the later steps and cannot know what they changed, so it
    // refuses to start on them.
    if (version > static_cast<int64_t>(kMigrations.size())) {
        throw std::runtime_error("database schema is newer than this server");
    }
    for (auto i = static_cast<size_t>(version); i < kMigrations.size(); ++i) {
        w.exec(kMigrations[i]);
    }
    w.exec_params("UPDATE schema_version SET version = $1", static_cast<int64_t>(kMigrations.size()));
    w.commit();
}

void PostgresStore::Ping() {
    // The result does not matter; a database that cannot answer shows as an exception.
    WithConnection([](pqxx::connection& c) { pqxx::nontransaction(c).exec("SELECT 1"); });
}

void PostgresStore::CreateAccount(const std::string& uid, int64_t now) {
    WithConnection(
        [&](pqxx::connection& c) { pqxx::nontransaction(c).exec_prepared("create_account", uid, now); });
}

// Returns the account bound to the provider's subject, or binds the subject to a new account.
// newUid is used only if the subject is unknown. created is set just before a return and stays
// untouched when the call throws.
std::string PostgresStore::SignInWithProvider(const std::string& provider, const std::string& subject,
                                              const std::string& newUid, int64_t now, bool& created) {
    return WithConnection([&](pqxx::connection& c) {
        // Two processes may bind the same subject at once: the loser of the unique key reads the winner.
        for (int attempt = 0;; ++attempt) {
            try {
                pqxx::work w(c);
                const pqxx::result found = w.exec_prepared("find_subject", provider, subject);
                if (!found.empty()) {
                    created = false;
                    return found[0][0].as<std::string>();
                }
                w.exec_prepared("create_account", newUid, now);
                w.exec_prepared("insert_provider", provider, subject, newUid, now);
                // Account and binding commit together; if the binding clashes, the new account is
                // rolled back too and does not stay behind without a provider.
                w.commit();
                created = true;
                return newUid;
            } catch (const pqxx::unique_violation&) {
                // The second round can find the winner's row. A clash of newUid with an existing
                // account comes back on that round and is thrown on.
                if (attempt > 0) {
                    throw;
                }
            }
        }
    });
}

// The subject is looked up before the account's own binding, so linking the same identity twice
// gives AlreadyLinked and not ProviderTaken. The lookups choose the answer; the unique keys on
// (provider, subject) and (uid, provider) hold the rule when two links run at once. A uid with no
// account breaks the foreign key and throws without a second round.
LinkResult PostgresStore::LinkProvider(const std::string& uid, const std::string& provider,
                                       const std::string& subject, int64_t now) {
    return WithConnection([&](pqxx::connection& c) {
        for (int attempt = 0;; ++attempt) {
            try {
                pqxx::work w(c);
                const pqxx::result found = w.exec_prepared("find_subject", provider, subject);
                if (!found.empty()) {
                    return found[0][0].as<std::string>() == uid ? LinkResult::AlreadyLinked
                                                                : LinkResult::SubjectTaken;
                }
                if (!w.exec_prepared("find_provider", uid, provider).empty()) {
                    return LinkResult::ProviderTaken;
                }
                w.exec_prepared("insert_provider", provider, subject, uid, now);
                w.commit();
                return LinkResult::Linked;
            } catch (const pqxx::unique_violation&) {
                if (attempt > 0) {
                    throw;
                }
            }
        }
    });
}

bool PostgresStore::UnlinkProvider(const std::string& uid, const std::string& provider) {
    return WithConnection([&](pqxx::connection& c) {
        const pqxx::result r = pqxx::nontransaction(c).exec_prepared("delete_provider", uid, provider);
        return r.affected_rows() > 0;
    });
}

// Sorted by name in the query; the list is empty for an account without providers and for an
// unknown uid alike.
std::vector<std::string> PostgresStore::Providers(const std::string& uid) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction n(c);
        std::vector<std::string> providers;
        for (const auto& row : n.exec_prepared("providers", uid)) {
            providers.push_back(row[0].as<std::string>());
        }
        return providers;
    });
}

bool PostgresStore::AccountExists(const std::string& uid) {
    return WithConnection([&](pqxx::connection& c) {
        return !pqxx::nontransaction(c).exec_prepared("account_exists", uid).empty();
    });
}

// The session and the account's last-seen time change together, as RemoveStale judges idle
// accounts by both.
void PostgresStore::InsertSession(const SessionRecord& s) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        w.exec_prepared("insert_session", s.accessHash, s.refreshHash, s.uid, s.family, s.accessExpiresAt,
                        s.refreshExpiresAt);
        w.exec_prepared("account_seen", s.uid, s.issuedAt);
        w.commit();
    });
}

// Expiry is not tested here: a session past its access time is still returned while its row
// exists, so the caller must compare the time in the grant.
std::optional<AccessGrant> PostgresStore::FindAccess(const std::string& accessHash) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<AccessGrant> {
        const pqxx::result r = pqxx::nontransaction(c).exec_prepared("find_access", accessHash);
        if (r.empty()) {
            return std::nullopt;
        }
        return AccessGrant{r[0][0].as<std::string>(), r[0][1].as<int64_t>()};
    });
}

// Exchanges a refresh token for the next pair. Rotated means the token was current; Replayed means
// it was spent within the grace time and its successor is still current; Reused means it was spent
// and the replay rule does not cover it, which ends the family. A token found nowhere, or current
// but expired, leaves the outcome at its default. Of next, only the hashes and expiry times are
// used; uid and family come from the stored row.
Rotation PostgresStore::RotateSession(const std::string& refreshHash, const SessionRecord& next,
                                      const std::string& salt, int64_t now, int64_t graceSeconds) {
    return WithConnection([&](pqxx::connection& c) {
        // Two refreshes with one token: the second waits on the row the first updates, then finds
        // the token spent, with the first one's successor committed.
        pqxx::work w(c);
        Rotation r;
        const pqxx::result rotated =
            w.exec_prepared("rotate_session", next.accessHash, next.refreshHash, next.accessExpiresAt,
                            next.refreshExpiresAt, refreshHash, now);
        if (!rotated.empty()) {
            r.outcome = Rotation::Outcome::Rotated;
            r.uid = rotated[0][0].as<std::string>();
            // The spent token is remembered until the successor's expiry, so for that long a late
            // reuse can be told from an unknown token.
            w.exec_prepared("spend_refresh", refreshHash, rotated[0][1].as<std::string>(), r.uid,
                            next.refreshHash, salt, now, next.refreshExpiresAt);
            w.exec_prepared("account_seen", r.uid, now);
            w.commit();
            return r;
        }
        const pqxx::result spent = w.exec_prepared("find_spent", refreshHash);
        if (spent.empty()) {
            return r;
        }
        const std::string family = spent[0][0].as<std::string>();
        r.uid = spent[0][1].as<std::string>();
        // With a token spent at 1000 and a grace of 30, a repeat at 1029 may be replayed and one
        // at 1030 may not.
        if (spent[0][4].as<int64_t>() + graceSeconds > now) {
            // The successor must still be a current refresh token. Once it has been rotated
            // itself, or its session deleted, nothing is found, and even a repeat inside the grace
            // time ends the family.
            const pqxx::result successor = w.exec_prepared("find_refresh", spent[0][2].as<std::string>());
            if (!successor.empty()) {
                r.outcome = Rotation::Outcome::Replayed;
                r.salt = spent[0][3].as<std::string>();
                r.accessExpiresAt = successor[0][0].as<int64_t>();
                r.refreshExpiresAt = successor[0][1].as<int64_t>();
                return r;
            }
        }
        // Deletes the family's sessions, so its newest tokens stop working too. The spent rows
        // stay, and further reuse gives the same answer until they are purged.
        w.exec_prepared("end_family", family);
        w.commit();
        r.outcome = Rotation::Outcome::Reused;
        return r;
    });
}

// Matches only a current access token; after a rotation the old hash finds no row and nothing
// happens.
void PostgresStore::DeleteSession(const std::string& accessHash) {
    WithConnection(
        [&](pqxx::connection& c) { pqxx::nontransaction(c).exec_prepared("delete_session", accessHash); });
}

// Sessions go first, so an account whose last session has just expired can count as idle in the
// same run. Events of idle accounts are not removed with them; they go by their own cutoff. A
// cutoff of zero or less switches its purge off.
void PostgresStore::RemoveStale(const StaleCutoffs& cutoffs) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        w.exec_prepared("purge_sessions", cutoffs.now);
        w.exec_prepared("purge_spent", cutoffs.now);
        // At 172805 seconds the day is 2, so the counts of days 0 and 1 go and today's stays.
        w.exec_prepared("purge_usage", cutoffs.now / kSecondsPerDay);
        if (cutoffs.eventsReceivedBefore > 0) {
            w.exec_prepared("purge_events", cutoffs.eventsReceivedBefore);
        }
        if (cutoffs.anonymousSeenBefore > 0) {
            // The accounts must go last: the statements before pick their rows by the same query
            // over accounts, which would find nobody once those were gone.
            for (const char* statement :
                 {"purge_idle_properties", "purge_idle_spent", "purge_idle_usage", "purge_idle_accounts"}) {
                w.exec_prepared(statement, cutoffs.anonymousSeenBefore);
            }
        }
        w.commit();
    });
}

// None means there is no row at all; a child that is not set is an empty optional inside the node.
// The braces below depend on the column order of read_userdata.
std::optional<UserDataNode> PostgresStore::ReadUserData(const std::string& uid) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<UserDataNode> {
        const pqxx::result r = pqxx::nontransaction(c).exec_prepared("read_userdata", uid);
        if (r.empty()) {
            return std::nullopt;
        }
        const pqxx::row row = r[0];
        return UserDataNode{Opt<std::string>(row[0]), Opt<int32_t>(row[1]),     Opt<double>(row[2]),
                            Opt<int32_t>(row[3]),     Opt<std::string>(row[4]), Opt<std::string>(row[5])};
    });
}

// Replaces the node whole: a field absent from n becomes NULL, and an empty n deletes the row.
// Together with the early return in UpdateUserData, this keeps rows without any child out of the
// table.
void PostgresStore::WriteUserData(const std::string& uid, const UserDataNode& n) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        if (n.Empty()) {
            w.exec_prepared("delete_userdata", uid);
        } else {
            w.exec_prepared("write_userdata", uid, n.username, n.trophy, n.level, n.coin, n.countrycode,
                            n.gamedata);
        }
        w.commit();
    });
}

// Merges n into the stored node, or creates it. An absent field is passed as NULL, and COALESCE
// keeps the old value: with trophy 5 and coin 10 stored, an update of coin to 20 leaves trophy at
// 5. A field cannot be cleared this way, only by WriteUserData.
void PostgresStore::UpdateUserData(const std::string& uid, const UserDataNode& n) {
    if (n.Empty()) {
        return;
    }
    WithConnection([&](pqxx::connection& c) {
        pqxx::nontransaction(c).exec_prepared("update_userdata", uid, n.username, n.trophy, n.level, n.coin,
                                              n.countrycode, n.gamedata);
    });
}

std::optional<LeaderboardRow> PostgresStore::ReadLeaderboardRow(const std::string& uid) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<LeaderboardRow> {
        const pqxx::result r = pqxx::nontransaction(c).exec_prepared("read_row", uid);
        if (r.empty()) {
            return std::nullopt;
        }
        return RowFrom(r[0]);
    });
}

// Replaces rows that have the same uid. A single row takes the short path in one statement; any
// other number, zero included, takes the bulk path, where all rows appear together or not at all.
void PostgresStore::WriteLeaderboardRows(const std::vector<LeaderboardRow>& rows) {
    WithConnection([&](pqxx::connection& c) {
        if (rows.size() == 1) {
            const LeaderboardRow& r = rows.front();
            pqxx::nontransaction(c).exec_prepared("write_row", r.uid, r.username, r.trophy, r.level,
                                                  r.countrycode, r.timestamp);
            return;
        }
        // Many rows at once (seeding, imports): COPY into a scratch table, then one upsert.
        pqxx::work w(c);
        // LIKE copies the columns but not the primary key, so rows with the same uid can be
        // loaded. ON COMMIT DROP frees the name for the next call on this connection.
        w.exec("CREATE TEMP TABLE leaderboards_load (LIKE leaderboards) ON COMMIT DROP");
        {
            pqxx::stream_to stream(w, "leaderboards_load",
                                   std::vector<std::string>{"uid", "username", "trophy", "level",
                                                            "countrycode", "row_timestamp"});
            for (const LeaderboardRow& r : rows) {
                stream << std::make_tuple(r.uid, r.username, r.trophy, r.level, r.countrycode, r.timestamp);
            }
            // Ends the COPY and reports its errors. The transaction cannot take another statement
            // before the stream has finished, hence the inner block.
            stream.complete();
        }
        // An upsert may not touch one row twice in a statement, so DISTINCT ON leaves one row per
        // uid; with no ORDER BY, which of several is kept is not fixed. The star relies on both
        // tables having the same column order.
        w.exec(
            "INSERT INTO leaderboards SELECT DISTINCT ON (uid) * FROM leaderboards_load ON CONFLICT (uid) DO "
            "UPDATE "
            "SET username = EXCLUDED.username, trophy = EXCLUDED.trophy, level = EXCLUDED.level, "
            "countrycode = EXCLUDED.countrycode, row_timestamp = EXCLUDED.row_timestamp");
        // Fresh statistics, so that the planner keeps reading the top rows from the index.
        w.exec("ANALYZE leaderboards");
        w.commit();
    });
}

// Equal trophies are ordered by the earlier timestamp, then by uid: at 50 trophies each, a row of
// time 100 precedes one of 200. The index leaderboards_by_trophy has the same order, so the query
// can stop after limit entries.
std::vector<LeaderboardRow> PostgresStore::TopByTrophy(int limit) {
    return WithConnection([&](pqxx::connection& c) {
        std::vector<LeaderboardRow> rows;
        for (const auto& row : pqxx::nontransaction(c).exec_prepared("top_rows", limit)) {
            rows.push_back(RowFrom(row));
        }
        return rows;
    });
}

std::vector<ConfigEntry> PostgresStore::ReadConfig() {
    return WithConnection([&](pqxx::connection& c) {
        std::vector<ConfigEntry> entries;
        for (const auto& row : pqxx::nontransaction(c).exec_prepared("read_config")) {
            entries.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<int64_t>()});
        }
        return entries;
    });
}

// A change with a value inserts or replaces the key, and one without deletes it. They run in the
// given order, so the last one for a key wins, and readers see all of them or none.
void PostgresStore::WriteConfig(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes, int64_t now) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        for (const auto& [key, value] : changes) {
            if (value) {
                w.exec_prepared("write_config", key, *value, now);
            } else {
                w.exec_prepared("delete_config", key);
            }
        }
        w.commit();
    });
}

// Stores a batch of events with the user's properties, or returns false and stores nothing when
// the day's byte limit would be passed. A limit of zero or less turns off both the test and the
// count.
bool PostgresStore::AppendEvents(const std::string& uid, const std::vector<AnalyticsEvent>& events,
                                 const std::vector<std::pair<std::string, std::string>>& userProperties,
                                 int64_t now, int64_t bytes, int64_t maxBytesPerDay) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        // count_usage tests the limit only when the day's row exists, so the first batch of a day
        // needs the plain comparison before it. With a limit of 1000 and 700 counted, 300 bytes
        // fit and 301 return no row. The upsert locks the row until commit, so two batches at once
        // cannot both use the same remainder.
        if (maxBytesPerDay > 0 &&
            (bytes > maxBytesPerDay ||
             w.exec_prepared("count_usage", uid, now / kSecondsPerDay, bytes, maxBytesPerDay).empty())) {
            return false;
        }
        // Written before the read below, so the batch's events already carry its new properties;
        // they are stored even if there are no events.
        for (const auto& [name, value] : userProperties) {
            w.exec_prepared("write_property", uid, name, value);
        }
        if (!events.empty()) {
            nlohmann::json properties = nlohmann::json::object();
            for (const auto& row : w.exec_prepared("read_properties", uid)) {
                properties[row[0].as<std::string>()] = row[1].as<std::string>();
            }
            const std::string propertiesJson = properties.dump();
            for (const AnalyticsEvent& e : events) {
                w.exec_prepared("insert_event", now, uid, e.name, e.paramsJson, e.clientTime, propertiesJson);
            }
        }
        w.commit();
        return true;
    });
}

// Visits the events received at or after since, in order of id. The whole result is fetched before
// the first visit, so a long span costs memory. visit runs while the connection and its
// transaction are held, and an exception from it ends the reading and reaches the caller.
void PostgresStore::ReadEvents(int64_t since, const std::function<void(const StoredEvent&)>& visit) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        for (const auto& row : w.exec_prepared("read_events", since)) {
            StoredEvent e;
            e.id = row[0].as<int64_t>();
            e.receivedAt = row[1].as<int64_t>();
            e.uid = row[2].as<std::string>();
            e.event = {row[3].as<std::string>(), row[4].as<std::string>(), Opt<int64_t>(row[5])};
            e.userPropertiesJson = row[6].as<std::string>();
            visit(e);
        }
    });
}

}  // namespace bumpfall::server
