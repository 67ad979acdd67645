/*
 * Declares the PostgreSQL implementation of the Store interface, covering accounts, sessions, user
 * data, the leaderboard, configuration and analytics events. Its operations override those of
 * Store, so callers can work through that interface without including pqxx. Idle connections sit
 * in a vector, beside a mutex and a condition variable for sharing them between threads.
 */
#pragma once

#include "Store.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace bumpfall::server {

// The store for many server processes on one PostgreSQL database: a pool of connections, each
// with the statements prepared. Every operation is one transaction.
class PostgresStore final : public Store {
public:
    PostgresStore(const std::string& url, int poolSize);
    // Must be defined where Connection is a complete type, because destroying idle_ deletes
    // connections through unique_ptr.
    ~PostgresStore() override;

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

    std::vector<ConfigEntry> ReadConfig() override;
    // A change may carry nullopt, which stays distinct from an empty string as a value.
    void WriteConfig(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                     int64_t now) override;

    bool AppendEvents(const std::string& uid, const std::vector<AnalyticsEvent>& events,
                      const std::vector<std::pair<std::string, std::string>>& userProperties, int64_t now,
                      int64_t bytes, int64_t maxBytesPerDay) override;
    // Events go to a callback, so the interface does not oblige the store to gather them all in a
    // vector.
    void ReadEvents(int64_t since, const std::function<void(const StoredEvent&)>& visit) override;

private:
    struct Connection;  // a pqxx connection with our statements prepared

    // The return type is deduced from the body, so a call compiles only after the definition in
    // the same source file.
    template <typename F>
    auto WithConnection(F&& work);
    std::unique_ptr<Connection> Connect();
    void Migrate();

    std::string url_;
    std::mutex mutex_;
    std::condition_variable freed_;
    // Each connection has one owner: moving it out of the vector passes ownership to the borrower,
    // who must move it back for reuse.
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace bumpfall::server
