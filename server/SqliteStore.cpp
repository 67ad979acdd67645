/*
 * Stores accounts, sign-in links, sessions, player data, leaderboard rows, remote config and
 * analytics events in one SQLite database. Writes become tasks in a queue, and a single committer
 * thread runs them on the writer connection, grouping what has piled up into one transaction.
 * Write blocks its caller until the group is committed or has failed, while the methods ending in
 * Then return at once and report through a callback. Reads borrow a connection from a fixed pool
 * and run on the calling thread. Access token lookups go through a cache of grants, which has to
 * be invalidated after a commit that replaces or removes sessions. Construction starts the
 * committer, migrates the schema through it, then opens the readers.
 */
#include "SqliteStore.h"

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace bumpfall::server {
namespace {

// Each entry moves the schema one version up; entries are never edited once released.
const std::vector<std::string> kMigrations = {
    R"(
CREATE TABLE accounts (uid TEXT PRIMARY KEY, created_at INTEGER NOT NULL);
CREATE TABLE providers (
    provider TEXT NOT NULL, subject TEXT NOT NULL, uid TEXT NOT NULL REFERENCES accounts(uid),
    linked_at INTEGER NOT NULL, PRIMARY KEY (provider, subject), UNIQUE (uid, provider));
CREATE TABLE sessions (
    access_hash TEXT PRIMARY KEY, refresh_hash TEXT NOT NULL UNIQUE, uid TEXT NOT NULL REFERENCES accounts(uid),
    access_expires_at INTEGER NOT NULL, refresh_expires_at INTEGER NOT NULL);
CREATE INDEX sessions_by_refresh_expiry ON sessions (refresh_expires_at);
CREATE TABLE userdata (
    uid TEXT PRIMARY KEY, username TEXT, trophy INTEGER, level REAL, coin INTEGER, countrycode TEXT, gamedata TEXT);
CREATE TABLE leaderboards (
    uid TEXT PRIMARY KEY, username TEXT NOT NULL, trophy INTEGER NOT NULL, level REAL NOT NULL,
    countrycode TEXT NOT NULL, row_timestamp INTEGER NOT NULL);
CREATE INDEX leaderboards_by_trophy ON leaderboards (trophy DESC, row_timestamp ASC, uid ASC);
CREATE TABLE remote_config (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated_at INTEGER NOT NULL);
CREATE TABLE user_properties (uid TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (uid, name));
CREATE TABLE events (
    id INTEGER PRIMARY KEY AUTOINCREMENT, received_at INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL,
    params TEXT NOT NULL, client_time INTEGER, user_properties TEXT NOT NULL);
CREATE INDEX events_by_time ON events (received_at);
)",
    R"(
ALTER TABLE accounts ADD COLUMN last_seen_at INTEGER;
UPDATE accounts SET last_seen_at = created_at;
CREATE INDEX accounts_by_last_seen ON accounts (last_seen_at);
ALTER TABLE sessions ADD COLUMN family TEXT;
UPDATE sessions SET family = access_hash;
CREATE INDEX sessions_by_family ON sessions (family);
CREATE INDEX sessions_by_uid ON sessions (uid);
CREATE TABLE spent_refresh_tokens (
    refresh_hash TEXT PRIMARY KEY, family TEXT NOT NULL, uid TEXT NOT NULL, successor_hash TEXT NOT NULL,
    salt TEXT NOT NULL, spent_at INTEGER NOT NULL, expires_at INTEGER NOT NULL);
CREATE INDEX spent_refresh_tokens_by_expiry ON spent_refresh_tokens (expires_at);
CREATE TABLE analytics_usage (uid TEXT NOT NULL, day INTEGER NOT NULL, bytes INTEGER NOT NULL, PRIMARY KEY (uid, day));
)",
    // The top of the leaderboard is read from the index alone, without a lookup in the table per row.
    R"(
CREATE INDEX leaderboards_top ON leaderboards (trophy DESC, row_timestamp ASC, uid ASC, username, level, countrycode);
DROP INDEX leaderboards_by_trophy;
)",
    // Matchmaking: the arenas that host online matches, the matches, their seats and results (times in
    // milliseconds).
    R"(
CREATE TABLE arenas (arena_id TEXT PRIMARY KEY, address TEXT NOT NULL, capacity INTEGER NOT NULL, heartbeat_ms INTEGER NOT NULL);
CREATE TABLE matches (
    match_id TEXT PRIMARY KEY, arena_id TEXT NOT NULL, seats INTEGER NOT NULL, created_ms INTEGER NOT NULL,
    starts_ms INTEGER NOT NULL, finished_ms INTEGER);
CREATE INDEX matches_unfinished ON matches (created_ms) WHERE finished_ms IS NULL;
CREATE INDEX matches_by_arena ON matches (arena_id, created_ms);
CREATE TABLE match_seats (
    match_id TEXT NOT NULL, seat INTEGER NOT NULL, uid TEXT NOT NULL, ticket_id TEXT NOT NULL UNIQUE,
    joined_ms INTEGER NOT NULL, PRIMARY KEY (match_id, seat), UNIQUE (match_id, uid));
CREATE INDEX match_seats_by_uid ON match_seats (uid);
CREATE TABLE match_results (
    match_id TEXT NOT NULL, seat INTEGER NOT NULL, uid TEXT, place INTEGER NOT NULL, knockouts INTEGER NOT NULL,
    PRIMARY KEY (match_id, seat));
)",
};

// Divides times in seconds into day numbers for the usage table: 172799 / 86400 gives day 1 and
// 172800 gives day 2.
constexpr int64_t kSecondsPerDay = 86400;

// Anonymous accounts that hold nothing: no provider, node, row or session left after the purge.
constexpr const char* kIdleAccounts =
    "SELECT uid FROM accounts a WHERE last_seen_at < ?1 AND NOT EXISTS (SELECT 1 FROM providers p WHERE "
    "p.uid = a.uid) AND NOT EXISTS (SELECT 1 FROM userdata u WHERE u.uid = a.uid) AND NOT EXISTS (SELECT 1 "
    "FROM leaderboards l WHERE l.uid = a.uid) AND NOT EXISTS (SELECT 1 FROM sessions s WHERE s.uid = a.uid)";

// The database holds accounts and token hashes, and SQLite gives its -wal and -shm files the
// database's own mode: one that earlier versions made readable by others is narrowed to the owner.
void RestrictToOwner(const std::string& path) {
    // A file that does not exist fails the stat and is skipped, as on a first start or when no
    // side files were left behind.
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        struct stat info {};
        if (stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
            // The mask keeps the owner's bits as they were and drops the rest: 0644 becomes 0600.
            chmod(file.c_str(), info.st_mode & 0700);
        }
    }
}

// Keeps a NULL column apart from an empty string: the first gives no value, the second a value of
// length zero.
std::optional<std::string> OptText(const SqliteConnection::Statement& s, int column) {
    return s.IsNull(column) ? std::nullopt : std::optional<std::string>(s.Text(column));
}

}  // namespace

// At least one reader is needed, since Read waits until the pool has a connection to lend.
SqliteStore::SqliteStore(const std::string& path, const std::string& sync, int readers) {
    RestrictToOwner(path);
    // The writer touches rows all over a big leaderboard; readers mostly the top of its index.
    writer_ = std::make_unique<SqliteConnection>(path, sync, 65536);
    // The committer has to run before Migrate, which queues its work like any other write and
    // blocks until that work is committed.
    committer_ = std::thread([this] { CommitQueued(); });
    // When a constructor throws, the destructor does not run, and destroying a thread that is
    // still joinable ends the process. The committer is therefore stopped and joined here before
    // the exception goes on.
    try {
        Migrate();
        // Readers open after the migration, so their statements are prepared against the finished
        // schema. The cache is 8192 KiB for each: four readers may use up to 32 MiB, next to the
        // writer's 64 MiB.
        for (int i = 0; i < readers; ++i) {
            idleReaders_.push_back(std::make_unique<SqliteConnection>(path, sync, 8192));
        }
    } catch (...) {
        StopCommitting();
        throw;
    }
}

// One queued write. The committer runs the work inside the group's transaction, CommitGroup leaves
// any exception in the error field, and the callback receives that error, or null, once the
// outcome of the transaction is known.
struct SqliteStore::WriteTask {
    std::function<void(SqliteConnection&)> work;
    WriteDone done;
    std::exception_ptr error;
};

SqliteStore::~SqliteStore() {
    StopCommitting();
}

// Ends the committer once the queue is drained, so writes queued before the stop are still
// attempted and their callbacks still run. No other thread may queue work from here on, because
// nobody would be left to commit it.
void SqliteStore::StopCommitting() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the queue's mutex, so that the change cannot fall between the committer's
        // check of its condition and its going to sleep, where the notification would be lost.
        stopping_ = true;
    }
    queued_.notify_one();
    committer_.join();
}

// Runs the work on the committer thread and returns its result once the transaction is committed.
// An exception from the work or from the commit is rethrown here. It must not be called from a
// task or a completion callback: these run on the committer, which would then wait for itself.
template <typename F>
auto SqliteStore::Write(F&& work) {
    using Result = decltype(work(*writer_));
    if constexpr (std::is_void_v<Result>) {
        RunWrite(std::forward<F>(work));
    } else {
        // The optional lets a result type go without a default constructor. If the commit fails
        // after the work has filled it, RunWrite throws and the value never reaches the caller.
        std::optional<Result> result;
        RunWrite([&](SqliteConnection& c) { result = work(c); });
        return std::move(*result);
    }
}

// Turns the asynchronous queue into a blocking call. The callback refers to locals of this frame,
// so the function must not return before the callback has run.
void SqliteStore::RunWrite(std::function<void(SqliteConnection&)> work) {
    std::mutex mutex;
    std::condition_variable wake;
    bool committed = false;
    std::exception_ptr failure;
    Enqueue(std::move(work), [&](std::exception_ptr error) {
        std::lock_guard lock(mutex);
        failure = error;
        committed = true;
        // Notifying while the mutex is held keeps the waiting thread from returning, and so from
        // destroying the condition variable, while it is still being notified.
        wake.notify_one();
    });
    std::unique_lock lock(mutex);
    wake.wait(lock, [&committed] { return committed; });
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Queues the work and returns without waiting. Both callables run later on the committer thread,
// so what they refer to has to live until the callback has been called.
void SqliteStore::Enqueue(std::function<void(SqliteConnection&)> work, WriteDone done) {
    bool idle = false;
    {
        std::lock_guard lock(queueMutex_);
        // A wake-up is needed just for the first task of an idle queue. If tasks are already
        // waiting, that notification was sent before; if a group is being committed, the committer
        // looks at the queue again before it sleeps.
        idle = queue_.empty() && !committing_;
        queue_.push_back(std::make_unique<WriteTask>(WriteTask{std::move(work), std::move(done), {}}));
    }
    if (idle) {
        queued_.notify_one();
    }
}

void SqliteStore::CommitQueued() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The wait ends with an empty queue only when stopping. With tasks still queued, a stop
        // request lets the loop commit them first and return on a later pass.
        if (queue_.empty()) {
            return;
        }
        // Everything queued so far goes in one transaction; what comes meanwhile, in the next.
        std::vector<std::unique_ptr<WriteTask>> group;
        // Swapping takes the tasks in their queued order and leaves an empty queue. If three
        // writes arrive during a commit, they share the next transaction and so its single commit.
        group.swap(queue_);
        committing_ = true;
        // The mutex is released for the database work and the callbacks, so callers can go on
        // queueing meanwhile, and a callback may itself queue a task without a deadlock.
        lock.unlock();
        CommitGroup(group);
        // Callbacks run after the commit or the rollback, so a null error means that the data is
        // in the database. A slow callback holds up the writes behind it.
        for (const auto& t : group) {
            t->done(t->error);
        }
        lock.lock();
        committing_ = false;
    }
}

// Runs the tasks in order inside one transaction, with a savepoint around each. If the second of
// three tasks throws, its own changes are undone and the other two are still committed. A failure
// of the transaction itself fails them all.
void SqliteStore::CommitGroup(const std::vector<std::unique_ptr<WriteTask>>& group) {
    SqliteConnection& c = *writer_;
    try {
        // Takes the write lock at once instead of at the first changing statement, so failing to
        // get it shows before any task has run.
        c.Prepare("BEGIN IMMEDIATE")->Run();
        for (const auto& t : group) {
            c.Prepare("SAVEPOINT task")->Run();
            try {
                t->work(c);
            } catch (...) {
                t->error = std::current_exception();
                // Rolling back to a savepoint undoes its changes but leaves it open, so the
                // release below is needed on this path too; without it, the savepoints of failed
                // tasks would pile up within the transaction.
                c.Prepare("ROLLBACK TO task")->Run();
            }
            c.Prepare("RELEASE task")->Run();
        }
        c.Prepare("COMMIT")->Run();
    } catch (...) {
        // Nothing of the group is committed: every task fails.
        const std::exception_ptr failure = std::current_exception();
        // The rollback can fail as well, for instance when BEGIN did not succeed or SQLite has
        // already ended the transaction. That second error is dropped, so that the tasks report
        // the original one.
        try {
            c.Exec("ROLLBACK");
        } catch (...) {
        }
        for (const auto& t : group) {
            // A task that failed by itself keeps its own, more specific error.
            if (!t->error) {
                t->error = failure;
            }
        }
    }
}

// Lends a reader connection to the work for the length of the call and waits while all of them are
// out. The work must not call Read again: with a pool of one it would wait for the connection it
// holds.
template <typename F>
auto SqliteStore::Read(F&& work) {
    std::unique_ptr<SqliteConnection> connection;
    {
        std::unique_lock lock(readersMutex_);
        readerFreed_.wait(lock, [this] { return !idleReaders_.empty(); });
        connection = std::move(idleReaders_.back());
        idleReaders_.pop_back();
    }
    // Returns the connection on normal exit and on an exception alike. It is declared after the
    // connection pointer, so it is destroyed first and still finds the connection to move back.
    // Statement handles local to the work are already reset by then.
    struct GiveBack {
        SqliteStore* store;
        std::unique_ptr<SqliteConnection>& connection;
        ~GiveBack() {
            std::lock_guard lock(store->readersMutex_);
            store->idleReaders_.push_back(std::move(connection));
            store->readerFreed_.notify_one();
        }
    } giveBack{this, connection};
    return work(*connection);
}

// Brings the schema up to the last entry of kMigrations within a single write task, so a failing
// step rolls back the earlier ones and the version number with them.
void SqliteStore::Migrate() {
    Write([](SqliteConnection& c) {
        c.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int64_t version = 0;
        {
            // The block limits the life of the query handle: the statement is reset before the
            // migrations change tables and drop an index.
            auto q = c.Prepare("SELECT version FROM schema_version");
            if (q->Step()) {
                version = q->Int(0);
            } else {
                // A new database gets its single version row here, which the update at the end
                // relies on.
                c.Exec("INSERT INTO schema_version VALUES (0)");
            }
        }
        // A database with more versions than this list has entries is refused rather than used
        // with an unknown schema.
        if (version > static_cast<int64_t>(kMigrations.size())) {
            throw std::runtime_error("database schema is newer than this server");
        }
        // The entry at index i leads from version i to i + 1. With four entries, a database at
        // version 1 runs those at indexes 1, 2 and 3 and is then marked as version 4.
        for (auto i = static_cast<size_t>(version); i < kMigrations.size(); ++i) {
            c.Exec(kMigrations[i]);
        }
        c.Prepare("UPDATE schema_version SET version = ?")
            ->Bind(1, static_cast<int64_t>(kMigrations.size()))
            .Run();
    });
}

// Checks that a reader can be had and answers a query; it throws or waits otherwise. The writer is
// not involved.
void SqliteStore::Ping() {
    Read([](SqliteConnection& c) { c.Prepare("SELECT 1")->Run(); });
}

void SqliteStore::CreateAccount(const std::string& uid, int64_t now) {
    Write([&](SqliteConnection& c) {
        // The numbered parameter ?2 is used twice, so a new account starts with its last-seen time
        // equal to its creation time.
        c.Prepare("INSERT INTO accounts (uid, created_at, last_seen_at) VALUES (?1, ?2, ?2)")
            ->Bind(1, uid)
            .Bind(2, now)
            .Run();
    });
}

// Finds the account linked to a provider's subject or creates one with the proposed uid. Lookup
// and inserts are one task on the only writer, so of two simultaneous first sign-ins the second
// finds the row of the first and returns that uid, leaving its own unused.
std::string SqliteStore::SignInWithProvider(const std::string& provider, const std::string& subject,
                                            const std::string& newUid, int64_t now, bool& created) {
    return Write([&](SqliteConnection& c) {
        {
            auto q = c.Prepare("SELECT uid FROM providers WHERE provider = ? AND subject = ?");
            q->Bind(1, provider).Bind(2, subject);
            if (q->Step()) {
                created = false;
                return q->Text(0);
            }
        }
        c.Prepare("INSERT INTO accounts (uid, created_at, last_seen_at) VALUES (?1, ?2, ?2)")
            ->Bind(1, newUid)
            .Bind(2, now)
            .Run();
        c.Prepare("INSERT INTO providers (provider, subject, uid, linked_at) VALUES (?, ?, ?, ?)")
            ->Bind(1, provider)
            .Bind(2, subject)
            .Bind(3, newUid)
            .Bind(4, now)
            .Run();
        created = true;
        return newUid;
    });
}

// The subject is checked before the account's own links, so repeating an existing link gives
// AlreadyLinked and not ProviderTaken. The two lookups match the table's two uniqueness rules: one
// account per subject, and one subject of a provider per account.
LinkResult SqliteStore::LinkProvider(const std::string& uid, const std::string& provider,
                                     const std::string& subject, int64_t now) {
    return Write([&](SqliteConnection& c) {
        {
            auto q = c.Prepare("SELECT uid FROM providers WHERE provider = ? AND subject = ?");
            q->Bind(1, provider).Bind(2, subject);
            if (q->Step()) {
                return q->Text(0) == uid ? LinkResult::AlreadyLinked : LinkResult::SubjectTaken;
            }
        }
        {
            auto q = c.Prepare("SELECT 1 FROM providers WHERE uid = ? AND provider = ?");
            q->Bind(1, uid).Bind(2, provider);
            if (q->Step()) {
                return LinkResult::ProviderTaken;
            }
        }
        c.Prepare("INSERT INTO providers (provider, subject, uid, linked_at) VALUES (?, ?, ?, ?)")
            ->Bind(1, provider)
            .Bind(2, subject)
            .Bind(3, uid)
            .Bind(4, now)
            .Run();
        return LinkResult::Linked;
    });
}

bool SqliteStore::UnlinkProvider(const std::string& uid, const std::string& provider) {
    return Write([&](SqliteConnection& c) {
        c.Prepare("DELETE FROM providers WHERE uid = ? AND provider = ?")
            ->Bind(1, uid)
            .Bind(2, provider)
            .Run();
        // The count belongs to the delete just run, so no other statement may come between the
        // two. It is zero when there was no such link.
        return c.Changes() > 0;
    });
}

std::vector<std::string> SqliteStore::Providers(const std::string& uid) {
    return Read([&](SqliteConnection& c) {
        std::vector<std::string> providers;
        auto q = c.Prepare("SELECT provider FROM providers WHERE uid = ? ORDER BY provider");
        q->Bind(1, uid);
        while (q->Step()) {
            providers.push_back(q->Text(0));
        }
        return providers;
    });
}

bool SqliteStore::AccountExists(const std::string& uid) {
    return Read([&](SqliteConnection& c) {
        auto q = c.Prepare("SELECT 1 FROM accounts WHERE uid = ?");
        q->Bind(1, uid);
        return q->Step();
    });
}

void SqliteStore::InsertSession(const SessionRecord& s) {
    Write([&](SqliteConnection& c) {
        c.Prepare(
             "INSERT INTO sessions (access_hash, refresh_hash, uid, family, access_expires_at, "
             "refresh_expires_at) VALUES (?, ?, ?, ?, ?, ?)")
            ->Bind(1, s.accessHash)
            .Bind(2, s.refreshHash)
            .Bind(3, s.uid)
            .Bind(4, s.family)
            .Bind(5, s.accessExpiresAt)
            .Bind(6, s.refreshExpiresAt)
            .Run();
        // Starting a session counts as activity and keeps the account out of the idle purge in
        // RemoveStale.
        c.Prepare("UPDATE accounts SET last_seen_at = ? WHERE uid = ?")
            ->Bind(1, s.issuedAt)
            .Bind(2, s.uid)
            .Run();
    });
}

// Looks in the cache first, then in the database. The query does not filter by expiry: the expiry
// time travels in the grant for the caller to compare. Unknown tokens are not remembered, so they
// reach the database on each call.
std::optional<AccessGrant> SqliteStore::FindAccess(const std::string& accessHash) {
    if (auto known = grants_.Find(accessHash)) {
        return known;
    }
    // The epoch has to be taken before the read. If a session is deleted between the read and the
    // Remember call, the older epoch shows that the grant was read before the invalidation.
    const AccessGrantCache::Epoch readSince = grants_.Current();
    auto grant = Read([&](SqliteConnection& c) -> std::optional<AccessGrant> {
        auto q = c.Prepare("SELECT uid, access_expires_at FROM sessions WHERE access_hash = ?");
        q->Bind(1, accessHash);
        if (!q->Step()) {
            return std::nullopt;
        }
        return AccessGrant{q->Text(0), q->Int(1)};
    });
    if (grant) {
        grants_.Remember(accessHash, *grant, readSince);
    }
    return grant;
}

// Exchanges a refresh token for the next pair. A current token is rotated; one spent a moment ago
// is answered as a replay, so a client that lost the response can go on; one spent earlier ends
// its whole session family. An unknown token, or an expired one that was never spent, leaves the
// outcome at its default.
Rotation SqliteStore::RotateSession(const std::string& refreshHash, const SessionRecord& next,
                                    const std::string& salt, int64_t now, int64_t graceSeconds) {
    Rotation rotation = Write([&](SqliteConnection& c) {
        Rotation r;
        std::string family;
        {
            // The row is changed in place, so the session keeps its uid and family while both
            // hashes are replaced. Matching the old hash and updating are one statement, so a
            // token can be rotated just once. RETURNING yields a row only if there was a match.
            auto q = c.Prepare(
                "UPDATE sessions SET access_hash = ?, refresh_hash = ?, access_expires_at = ?, "
                "refresh_expires_at = ? WHERE refresh_hash = ? AND refresh_expires_at > ? RETURNING uid, "
                "family");
            q->Bind(1, next.accessHash)
                .Bind(2, next.refreshHash)
                .Bind(3, next.accessExpiresAt)
                .Bind(4, next.refreshExpiresAt)
                .Bind(5, refreshHash)
                .Bind(6, now);
            if (q->Step()) {
                r.outcome = Rotation::Outcome::Rotated;
                r.uid = q->Text(0);
                family = q->Text(1);
                q->Run();
            }
        }
        if (r.outcome == Rotation::Outcome::Rotated) {
            // The old hash is kept with its successor and salt so that a later use can be
            // recognised. The record lasts until the successor expires, after which RemoveStale
            // drops it.
            c.Prepare(
                 "INSERT INTO spent_refresh_tokens (refresh_hash, family, uid, successor_hash, salt, "
                 "spent_at, "
                 "expires_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
                ->Bind(1, refreshHash)
                .Bind(2, family)
                .Bind(3, r.uid)
                .Bind(4, next.refreshHash)
                .Bind(5, salt)
                .Bind(6, now)
                .Bind(7, next.refreshExpiresAt)
                .Run();
            c.Prepare("UPDATE accounts SET last_seen_at = ? WHERE uid = ?")
                ->Bind(1, now)
                .Bind(2, r.uid)
                .Run();
            return r;
        }
        std::string successor;
        int64_t spentAt = 0;
        {
            auto q = c.Prepare(
                "SELECT family, uid, successor_hash, salt, spent_at FROM spent_refresh_tokens WHERE "
                "refresh_hash = ?");
            q->Bind(1, refreshHash);
            if (!q->Step()) {
                // The token is neither current nor known as spent, so there is no family to end.
                return r;
            }
            family = q->Text(0);
            r.uid = q->Text(1);
            successor = q->Text(2);
            r.salt = q->Text(3);
            spentAt = q->Int(4);
        }
        // With a token spent at 100 and 30 seconds of grace, a use at 129 may be a replay, while
        // one at 130 is a reuse.
        if (spentAt + graceSeconds > now) {
            auto q = c.Prepare(
                "SELECT access_expires_at, refresh_expires_at FROM sessions WHERE refresh_hash = ?");
            q->Bind(1, successor);
            // The successor must still be the current token. If it has been rotated in turn, its
            // hash is no longer in the sessions table, and the old token counts as reused even
            // within the grace period.
            if (q->Step()) {
                r.outcome = Rotation::Outcome::Replayed;
                r.accessExpiresAt = q->Int(0);
                r.refreshExpiresAt = q->Int(1);
                return r;
            }
        }
        // All sessions descended from the same sign-in share the family, so the holder of the
        // newer token is signed out too. The salt is cleared below because it goes out only with a
        // replay.
        c.Prepare("DELETE FROM sessions WHERE family = ?")->Bind(1, family).Run();
        r.outcome = Rotation::Outcome::Reused;
        r.salt.clear();
        return r;
    });
    // A rotation replaces the session's access token; a reuse ends its family.
    if (rotation.outcome == Rotation::Outcome::Rotated || rotation.outcome == Rotation::Outcome::Reused) {
        grants_.Invalidate();
    }
    return rotation;
}

void SqliteStore::DeleteSession(const std::string& accessHash) {
    Write([&](SqliteConnection& c) {
        c.Prepare("DELETE FROM sessions WHERE access_hash = ?")->Bind(1, accessHash).Run();
    });
    // This comes after the commit: if the cache were cleared earlier, a concurrent FindAccess
    // could still read the old row and remember it again.
    grants_.Invalidate();
}

// Purges what has expired, in one task. The order matters: expired sessions go first, so an
// account whose last session has just ended can already count as idle in the final step.
void SqliteStore::RemoveStale(const StaleCutoffs& cutoffs) {
    Write([&](SqliteConnection& c) {
        c.Prepare("DELETE FROM sessions WHERE refresh_expires_at <= ?")->Bind(1, cutoffs.now).Run();
        c.Prepare("DELETE FROM spent_refresh_tokens WHERE expires_at <= ?")->Bind(1, cutoffs.now).Run();
        // Usage of the current day stays, since its total is still needed for the daily limit.
        c.Prepare("DELETE FROM analytics_usage WHERE day < ?")->Bind(1, cutoffs.now / kSecondsPerDay).Run();
        if (cutoffs.eventsReceivedBefore > 0) {
            c.Prepare("DELETE FROM events WHERE received_at < ?")
                ->Bind(1, cutoffs.eventsReceivedBefore)
                .Run();
        }
        // A cutoff of zero or less turns this purge off, as it does for events above.
        if (cutoffs.anonymousSeenBefore > 0) {
            // The accounts table must come last. The subquery picks idle uids from it, so once
            // those rows are gone it would find nobody, and the rows in the other tables would
            // stay behind.
            for (const char* table :
                 {"user_properties", "spent_refresh_tokens", "analytics_usage", "accounts"}) {
                c.Prepare(std::string("DELETE FROM ") + table + " WHERE uid IN (" + kIdleAccounts + ")")
                    ->Bind(1, cutoffs.anonymousSeenBefore)
                    .Run();
            }
        }
    });
    grants_.Invalidate();
}

// A missing row gives no node at all, while a NULL column leaves just that field unset.
std::optional<UserDataNode> SqliteStore::ReadUserData(const std::string& uid) {
    return Read([&](SqliteConnection& c) -> std::optional<UserDataNode> {
        auto q = c.Prepare(
            "SELECT username, trophy, level, coin, countrycode, gamedata FROM userdata WHERE uid = ?");
        q->Bind(1, uid);
        if (!q->Step()) {
            return std::nullopt;
        }
        UserDataNode node;
        node.username = OptText(*q, 0);
        if (!q->IsNull(1)) {
            node.trophy = static_cast<int32_t>(q->Int(1));
        }
        if (!q->IsNull(2)) {
            node.level = q->Real(2);
        }
        if (!q->IsNull(3)) {
            node.coin = static_cast<int32_t>(q->Int(3));
        }
        node.countrycode = OptText(*q, 4);
        node.gamedata = OptText(*q, 5);
        return node;
    });
}

namespace {

// Runs an upsert of the profile table with a node's fields as its seven parameters.
void RunWithNode(SqliteConnection::Statement& upsert, const std::string& uid, const UserDataNode& n) {
    upsert.Bind(1, uid)
        .Bind(2, n.username)
        .Bind(3, n.trophy)
        .Bind(4, n.level)
        .Bind(5, n.coin)
        .Bind(6, n.countrycode)
        .Bind(7, n.gamedata)
        .Run();
}

// Replaces the whole node: a field that is unset in the new node becomes NULL in the row. A node
// without fields removes the row, so a later read finds nothing.
void WriteNode(SqliteConnection& c, const std::string& uid, const UserDataNode& n) {
    if (n.Empty()) {
        c.Prepare("DELETE FROM userdata WHERE uid = ?")->Bind(1, uid).Run();
        return;
    }
    RunWithNode(
        *c.Prepare(
            "INSERT INTO userdata (uid, username, trophy, level, coin, countrycode, gamedata) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO UPDATE SET username = excluded.username, "
            "trophy = excluded.trophy, level = excluded.level, coin = excluded.coin, "
            "countrycode = excluded.countrycode, gamedata = excluded.gamedata"),
        uid, n);
}

// Changes only the fields that are set. With trophy 10 and coin 50 stored, a node with just coin
// 70 leaves trophy at 10, where WriteNode would clear it. A value of 0 is not NULL and does
// overwrite.
void MergeNode(SqliteConnection& c, const std::string& uid, const UserDataNode& n) {
    RunWithNode(
        *c.Prepare(
            "INSERT INTO userdata (uid, username, trophy, level, coin, countrycode, gamedata) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO UPDATE SET "
            "username = COALESCE(excluded.username, username), trophy = COALESCE(excluded.trophy, trophy), "
            "level = COALESCE(excluded.level, level), coin = COALESCE(excluded.coin, coin), "
            "countrycode = COALESCE(excluded.countrycode, countrycode), "
            "gamedata = COALESCE(excluded.gamedata, gamedata)"),
        uid, n);
}

}  // namespace

void SqliteStore::WriteUserData(const std::string& uid, const UserDataNode& n) {
    Write([&](SqliteConnection& c) { WriteNode(c, uid, n); });
}

void SqliteStore::WriteUserDataThen(const std::string& uid, const UserDataNode& node, WriteDone done) {
    // The uid and the node are captured by copy because the task runs after this call has
    // returned, unlike in WriteUserData, which waits and can use references.
    Enqueue([uid, node](SqliteConnection& c) { WriteNode(c, uid, node); }, std::move(done));
}

void SqliteStore::UpdateUserData(const std::string& uid, const UserDataNode& n) {
    if (!n.Empty()) {
        Write([&](SqliteConnection& c) { MergeNode(c, uid, n); });
    }
}

// With nothing to change, the callback runs right here on the caller's thread, before the function
// returns; otherwise it runs on the committer. Callers must cope with both, for example when they
// hold a lock that the callback takes.
void SqliteStore::UpdateUserDataThen(const std::string& uid, const UserDataNode& children, WriteDone done) {
    if (children.Empty()) {
        done(nullptr);
        return;
    }
    Enqueue([uid, children](SqliteConnection& c) { MergeNode(c, uid, children); }, std::move(done));
}

namespace {

// RowFrom reads these columns by position and WriteRows binds in the same order, so the three have
// to change together.
constexpr const char* kRowColumns = "uid, username, trophy, level, countrycode, row_timestamp";

LeaderboardRow RowFrom(const SqliteConnection::Statement& q) {
    return {q.Text(0), q.Text(1), static_cast<int32_t>(q.Int(2)), q.Real(3), q.Text(4), q.Int(5)};
}

// Overwrites existing rows without comparing trophies or timestamps, so if a uid occurs twice in
// the list, the later row stands. The rows belong to one task: if one fails, none of them is kept.
void WriteRows(SqliteConnection& c, const std::vector<LeaderboardRow>& rows) {
    for (const LeaderboardRow& r : rows) {
        c.Prepare(std::string("INSERT INTO leaderboards (") + kRowColumns +
                  ") VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (uid) DO UPDATE SET username = excluded.username, "
                  "trophy = excluded.trophy, level = excluded.level, countrycode = excluded.countrycode, "
                  "row_timestamp = excluded.row_timestamp")
            ->Bind(1, r.uid)
            .Bind(2, r.username)
            .Bind(3, static_cast<int64_t>(r.trophy))
            .Bind(4, r.level)
            .Bind(5, r.countrycode)
            .Bind(6, r.timestamp)
            .Run();
    }
}

}  // namespace

std::optional<LeaderboardRow> SqliteStore::ReadLeaderboardRow(const std::string& uid) {
    return Read([&](SqliteConnection& c) -> std::optional<LeaderboardRow> {
        auto q = c.Prepare(std::string("SELECT ") + kRowColumns + " FROM leaderboards WHERE uid = ?");
        q->Bind(1, uid);
        if (!q->Step()) {
            return std::nullopt;
        }
        return RowFrom(*q);
    });
}

void SqliteStore::WriteLeaderboardRows(const std::vector<LeaderboardRow>& rows) {
    Write([&](SqliteConnection& c) { WriteRows(c, rows); });
}

void SqliteStore::WriteLeaderboardRowsThen(const std::vector<LeaderboardRow>& rows, WriteDone done) {
    Enqueue([rows](SqliteConnection& c) { WriteRows(c, rows); }, std::move(done));
}

// The order matches the leaderboards_top index, so no sort is needed. Equal trophies rank by the
// earlier timestamp, then by uid: 900 reached at 40 comes before 900 reached at 50. SQLite takes a
// negative limit as no limit.
std::vector<LeaderboardRow> SqliteStore::TopByTrophy(int limit) {
    return Read([&](SqliteConnection& c) {
        auto q = c.Prepare(std::string("SELECT ") + kRowColumns +
                           " FROM leaderboards ORDER BY trophy DESC, row_timestamp ASC, uid ASC LIMIT ?");
        q->Bind(1, static_cast<int64_t>(limit));
        std::vector<LeaderboardRow> rows;
        while (q->Step()) {
            rows.push_back(RowFrom(*q));
        }
        return rows;
    });
}

std::vector<ConfigEntry> SqliteStore::ReadConfig() {
    return Read([&](SqliteConnection& c) {
        auto q = c.Prepare("SELECT key, value, updated_at FROM remote_config ORDER BY key");
        std::vector<ConfigEntry> entries;
        while (q->Step()) {
            entries.push_back({q->Text(0), q->Text(1), q->Int(2)});
        }
        return entries;
    });
}

// A change without a value deletes the key. Changes apply in list order within one task, so
// readers see either the old set or the complete new one, and a key given twice ends up with its
// last change.
void SqliteStore::WriteConfig(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                              int64_t now) {
    Write([&](SqliteConnection& c) {
        for (const auto& [key, value] : changes) {
            if (value) {
                c.Prepare(
                     "INSERT INTO remote_config (key, value, updated_at) VALUES (?, ?, ?) ON CONFLICT (key) "
                     "DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at")
                    ->Bind(1, key)
                    .Bind(2, *value)
                    .Bind(3, now)
                    .Run();
            } else {
                c.Prepare("DELETE FROM remote_config WHERE key = ?")->Bind(1, key).Run();
            }
        }
    });
}

// Stores a batch of events and user properties if it fits the daily limit of the uid, and returns
// false, with nothing stored, if it does not. A limit of zero or less switches off both the check
// and the counting.
bool SqliteStore::AppendEvents(const std::string& uid, const std::vector<AnalyticsEvent>& events,
                               const std::vector<std::pair<std::string, std::string>>& userProperties,
                               int64_t now, int64_t bytes, int64_t maxBytesPerDay) {
    return Write([&](SqliteConnection& c) {
        if (maxBytesPerDay > 0) {
            // The condition in the upsert applies just to an existing row. The first batch of a
            // day is a plain insert, so one that is too large by itself has to be refused here.
            if (bytes > maxBytesPerDay) {
                return false;
            }
            // Checks and adds in one statement. With a limit of 1000 and 700 used, a batch of 300
            // is accepted and brings the total to 1000; one of 301 fails the condition, changes
            // nothing and returns no row.
            auto q = c.Prepare(
                "INSERT INTO analytics_usage (uid, day, bytes) VALUES (?1, ?2, ?3) ON CONFLICT (uid, day) DO "
                "UPDATE SET bytes = bytes + excluded.bytes WHERE bytes + excluded.bytes <= ?4 RETURNING "
                "bytes");
            q->Bind(1, uid).Bind(2, now / kSecondsPerDay).Bind(3, bytes).Bind(4, maxBytesPerDay);
            if (!q->Step()) {
                return false;
            }
            q->Run();
        }
        for (const auto& [name, value] : userProperties) {
            c.Prepare(
                 "INSERT INTO user_properties (uid, name, value) VALUES (?, ?, ?) ON CONFLICT (uid, name) "
                 "DO UPDATE SET value = excluded.value")
                ->Bind(1, uid)
                .Bind(2, name)
                .Bind(3, value)
                .Run();
        }
        // A batch with properties alone ends here; its bytes have been counted all the same.
        if (events.empty()) {
            return true;
        }
        // Read after the upserts above, so the snapshot holds this batch's new values together
        // with those stored earlier. The events of the batch all carry the same snapshot, which
        // later property changes do not alter.
        nlohmann::json properties = nlohmann::json::object();
        {
            auto q = c.Prepare("SELECT name, value FROM user_properties WHERE uid = ?");
            q->Bind(1, uid);
            while (q->Step()) {
                properties[q->Text(0)] = q->Text(1);
            }
        }
        // The JSON library throws on text that is not valid UTF-8. The savepoint then also undoes
        // the properties and the byte count of this batch.
        const std::string propertiesJson = properties.dump();
        for (const AnalyticsEvent& e : events) {
            auto q = c.Prepare(
                "INSERT INTO events (received_at, uid, name, params, client_time, user_properties) "
                "VALUES (?, ?, ?, ?, ?, ?)");
            q->Bind(1, now).Bind(2, uid).Bind(3, e.name).Bind(4, e.paramsJson).Bind(6, propertiesJson);
            if (e.clientTime) {
                q->Bind(5, *e.clientTime);
            }
            q->Run();
        }
        return true;
    });
}

// Hands over the events received at or after the given time, one by one in order of insertion,
// without collecting them in memory. The visitor runs on the calling thread while a reader and its
// snapshot are held, so a slow visitor leaves one connection fewer for other reads. If it throws,
// the reading stops and the connection goes back to the pool.
void SqliteStore::ReadEvents(int64_t since, const std::function<void(const StoredEvent&)>& visit) {
    Read([&](SqliteConnection& c) {
        auto q = c.Prepare(
            "SELECT id, received_at, uid, name, params, client_time, user_properties FROM events "
            "WHERE received_at >= ? ORDER BY id");
        q->Bind(1, since);
        while (q->Step()) {
            StoredEvent e;
            e.id = q->Int(0);
            e.receivedAt = q->Int(1);
            e.uid = q->Text(2);
            e.event.name = q->Text(3);
            e.event.paramsJson = q->Text(4);
            if (!q->IsNull(5)) {
                e.event.clientTime = q->Int(5);
            }
            e.userPropertiesJson = q->Text(6);
            visit(e);
        }
    });
}

}  // namespace bumpfall::server
