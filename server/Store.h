#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bumpfall::server {

// The children of a "userdata" node; an absent optional is an absent child.
struct UserDataNode {
    std::optional<std::string> username;
    std::optional<int32_t> trophy;
    std::optional<double> level;
    std::optional<int32_t> coin;
    std::optional<std::string> countrycode;
    std::optional<std::string> gamedata;

    bool Empty() const { return !username && !trophy && !level && !coin && !countrycode && !gamedata; }
};

// One "leaderboards" row; always whole.
struct LeaderboardRow {
    std::string uid;
    std::string username;
    int32_t trophy = 0;
    double level = 0;
    std::string countrycode;
    int64_t timestamp = 0;  // seconds since 0001-01-01 UTC, as the client writes it
};

struct SessionRecord {
    std::string uid;
    std::string family;  // the sign-in this session descends from through refreshes
    std::string accessHash;
    std::string refreshHash;
    int64_t issuedAt = 0;  // Unix seconds
    int64_t accessExpiresAt = 0;
    int64_t refreshExpiresAt = 0;
};

// What presenting a refresh token did.
struct Rotation {
    enum class Outcome { Rotated, Replayed, Reused, Unknown } outcome = Outcome::Unknown;
    std::string uid;
    // Replayed: the salt the current successor's tokens were made from, and its expiry times.
    std::string salt;
    int64_t accessExpiresAt = 0;
    int64_t refreshExpiresAt = 0;
};

// What housekeeping removes besides expired sessions; a cutoff of 0 keeps everything.
struct StaleCutoffs {
    int64_t now = 0;
    int64_t eventsReceivedBefore = 0;
    int64_t anonymousSeenBefore = 0;  // accounts with no provider, node, row or live session
};

struct AccessGrant {
    std::string uid;
    int64_t accessExpiresAt = 0;
};

enum class LinkResult { Linked, AlreadyLinked, SubjectTaken, ProviderTaken };

struct ConfigEntry {
    std::string key;
    std::string valueJson;
    int64_t updatedAt = 0;
};

struct AnalyticsEvent {
    std::string name;
    std::string paramsJson;
    std::optional<int64_t> clientTime;
};

struct StoredEvent {
    int64_t id = 0;
    int64_t receivedAt = 0;
    std::string uid;
    AnalyticsEvent event;
    std::string userPropertiesJson;
};

// Called once a write is durable (no error) or has failed (its error); perhaps on another thread.
using WriteDone = std::function<void(std::exception_ptr)>;

// Durable state of the services. Every operation is atomic; implementations are safe to call
// from many threads, and several processes may share one PostgreSQL database.
class Store {
public:
    virtual ~Store() = default;

    virtual void Ping() = 0;

    virtual void CreateAccount(const std::string& uid, int64_t now) = 0;
    // The account bound to (provider, subject); binds a new account `newUid` when there is none.
    virtual std::string SignInWithProvider(const std::string& provider, const std::string& subject,
                                           const std::string& newUid, int64_t now, bool& created) = 0;
    virtual LinkResult LinkProvider(const std::string& uid, const std::string& provider,
                                    const std::string& subject, int64_t now) = 0;
    virtual bool UnlinkProvider(const std::string& uid, const std::string& provider) = 0;
    virtual std::vector<std::string> Providers(const std::string& uid) = 0;
    virtual bool AccountExists(const std::string& uid) = 0;

    // Stores a session and marks its account seen at its issue time.
    virtual void InsertSession(const SessionRecord& session) = 0;
    virtual std::optional<AccessGrant> FindAccess(const std::string& accessHash) = 0;
    // Replaces the session holding `refreshHash` (if still valid at `now`) by `next`, whose tokens
    // were made from `salt`; the session keeps its account and family (Rotated). A spent token whose
    // successor is still current and was made less than `graceSeconds` ago is Replayed; any other
    // spent token is Reused, and every session of its family ends.
    virtual Rotation RotateSession(const std::string& refreshHash, const SessionRecord& next,
                                   const std::string& salt, int64_t now, int64_t graceSeconds) = 0;
    virtual void DeleteSession(const std::string& accessHash) = 0;
    // Removes expired sessions and spent tokens, old events and idle anonymous accounts.
    virtual void RemoveStale(const StaleCutoffs& cutoffs) = 0;

    virtual std::optional<UserDataNode> ReadUserData(const std::string& uid) = 0;
    // Replaces the node; an empty node removes it.
    virtual void WriteUserData(const std::string& uid, const UserDataNode& node) = 0;
    // Sets the present children, keeps the others.
    virtual void UpdateUserData(const std::string& uid, const UserDataNode& children) = 0;

    virtual std::optional<LeaderboardRow> ReadLeaderboardRow(const std::string& uid) = 0;
    virtual void WriteLeaderboardRows(const std::vector<LeaderboardRow>& rows) = 0;
    // The `limit` rows with the most trophies; ties by earlier timestamp, then by id. Best first.
    virtual std::vector<LeaderboardRow> TopByTrophy(int limit) = 0;

    // The writes above without waiting: `done` follows once the write is durable. A store that
    // commits writes in groups returns at once; this one writes before it returns.
    virtual void WriteUserDataThen(const std::string& uid, const UserDataNode& node, WriteDone done);
    virtual void UpdateUserDataThen(const std::string& uid, const UserDataNode& children, WriteDone done);
    virtual void WriteLeaderboardRowsThen(const std::vector<LeaderboardRow>& rows, WriteDone done);

    virtual std::vector<ConfigEntry> ReadConfig() = 0;
    // Sets each key to its JSON value, or removes it for nullopt.
    virtual void WriteConfig(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                             int64_t now) = 0;

    // Stores the events with the account's user properties after merging `userProperties` into them,
    // and counts `bytes` against the account's quota of the UTC day; false, storing nothing, when that
    // would pass `maxBytesPerDay` (0: no quota).
    virtual bool AppendEvents(const std::string& uid, const std::vector<AnalyticsEvent>& events,
                              const std::vector<std::pair<std::string, std::string>>& userProperties,
                              int64_t now, int64_t bytes, int64_t maxBytesPerDay) = 0;
    virtual void ReadEvents(int64_t since, const std::function<void(const StoredEvent&)>& visit) = 0;
};

// Opens "sqlite:PATH" or "postgresql://..." and brings its schema up to date; throws on failure.
std::unique_ptr<Store> OpenStore(const std::string& url, const std::string& sqliteSync, int pgPoolSize);
// The file of a "sqlite:PATH" URL; empty for other URLs.
std::string SqlitePathOf(const std::string& url);

}  // namespace bumpfall::server
