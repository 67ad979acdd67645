#pragma once

#include "AccessGrantCache.h"
#include "SqliteConnection.h"
#include "Store.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bumpfall::server {

// The embedded store: one writer connection and a pool of readers that WAL lets run beside it.
// One thread commits the writes: those that arrive while one transaction commits are committed
// together in the next one (each in its own savepoint, so one failing write fails alone), as a
// commit is the costly part of a write. A caller waits for its write's commit, or is told of it.
// One process per database file, which lets it keep the access grants it has read.
class SqliteStore final : public Store {
public:
    SqliteStore(const std::string& path, const std::string& sync, int readers);
    ~SqliteStore() override;

    void Ping() override;
    void CreateAccount(const std::string& uid, int64_t now) override;
    std::string SignInWithProvider(const std::string& provider, const std::string& subject,
                                   const std::string& newUid, int64_t now, bool& created) override;
    LinkResult LinkProvider(const std::string& uid, const std::string& provider, const std::string& subject,
                            int64_t now) override;
    bool UnlinkProvider(const std::string& uid, const std::string& provider) override;
    std::vector<std::string> Providers(const std::string& uid) override;
    bool AccountExists(const std::string& uid) override;

    void InsertSession(const SessionRecord& session) override;
    std::optional<AccessGrant> FindAccess(const std::string& accessHash) override;
    Rotation RotateSession(const std::string& refreshHash, const SessionRecord& next, const std::string& salt,
                           int64_t now, int64_t graceSeconds) override;
    void DeleteSession(const std::string& accessHash) override;
    void RemoveStale(const StaleCutoffs& cutoffs) override;

    std::optional<UserDataNode> ReadUserData(const std::string& uid) override;
    void WriteUserData(const std::string& uid, const UserDataNode& node) override;
    void UpdateUserData(const std::string& uid, const UserDataNode& children) override;

    std::optional<LeaderboardRow> ReadLeaderboardRow(const std::string& uid) override;
    void WriteLeaderboardRows(const std::vector<LeaderboardRow>& rows) override;
    std::vector<LeaderboardRow> TopByTrophy(int limit) override;
    void WriteUserDataThen(const std::string& uid, const UserDataNode& node, WriteDone done) override;
    void UpdateUserDataThen(const std::string& uid, const UserDataNode& children, WriteDone done) override;
    void WriteLeaderboardRowsThen(const std::vector<LeaderboardRow>& rows, WriteDone done) override;

    std::vector<ConfigEntry> ReadConfig() override;
    void WriteConfig(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                     int64_t now) override;

    bool AppendEvents(const std::string& uid, const std::vector<AnalyticsEvent>& events,
                      const std::vector<std::pair<std::string, std::string>>& userProperties, int64_t now,
                      int64_t bytes, int64_t maxBytesPerDay) override;
    void ReadEvents(int64_t since, const std::function<void(const StoredEvent&)>& visit) override;

private:
    struct WriteTask;

    template <typename F>
    auto Write(F&& work);
    // Runs `work` in the next group commit; returns once it is committed, or rethrows its failure.
    void RunWrite(std::function<void(SqliteConnection&)> work);
    // Queues `work` for the next group commit; `done` follows it.
    void Enqueue(std::function<void(SqliteConnection&)> work, WriteDone done);
    // The committing thread: until the store goes, commits what is queued, group by group.
    void CommitQueued();
    // Commits what is queued and ends the committing thread.
    void StopCommitting();
    void CommitGroup(const std::vector<std::unique_ptr<WriteTask>>& group);
    template <typename F>
    auto Read(F&& work);
    void Migrate();

    std::unique_ptr<SqliteConnection> writer_;  // used by the committing thread only
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::vector<std::unique_ptr<WriteTask>> queue_;
    bool committing_ = false;  // a group is being committed: the queue is looked at after it
    bool stopping_ = false;

    AccessGrantCache grants_;

    std::mutex readersMutex_;
    std::condition_variable readerFreed_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
    std::thread committer_;  // last: it starts once the rest is built
};

}  // namespace bumpfall::server
