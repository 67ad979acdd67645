#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bumpfall::server {

// Every knob of the server, with the defaults used when it is not given.
struct Settings {
    std::string host = "127.0.0.1";
    int port = 8080;       // 0 picks a free port
    std::string portFile;  // written with the bound port once listening
    std::string dataDir = ".";
    std::string db;               // "sqlite:PATH" or "postgresql://..."; default sqlite in dataDir
    int threads = 64;             // requests handled at once; a waiting connection holds no thread
    std::string accessLog = "-";  // "-" is standard error

    // Secrets come from the environment or a file, never from the command line.
    std::string adminToken;

    std::string googleClientId;
    std::vector<std::string> googleIssuers = {"https://accounts.google.com", "accounts.google.com"};
    std::vector<std::string> googleAuthorizedParties;  // accepted "azp" besides the client id
    std::string googleJwksUrl = "https://www.googleapis.com/oauth2/v3/certs";
    bool devIssuer = false;
    std::string devClientId = "bumpfall-dev";

    int64_t accessTokenSeconds = 3600;
    int64_t refreshTokenSeconds = 90LL * 24 * 3600;
    int64_t clockSkewSeconds = 60;
    int64_t jwksRefetchSeconds = 60;  // least time between two key fetches of one issuer

    size_t maxBodyBytes = 64 * 1024;
    // The HTTP layer's limits (seconds for the timeouts; 0 turns the per-address cap off).
    size_t maxHeadBytes = 16 * 1024;
    int headTimeoutSeconds = 10;
    int bodyTimeoutSeconds = 20;
    int idleTimeoutSeconds = 30;
    int writeTimeoutSeconds = 10;
    size_t maxConnections = 15000;
    size_t maxConnectionsPerAddress = 64;
    size_t maxQueuedRequests = 1024;
    int ioThreads = 4;
    size_t maxGameDataBytes = 8 * 1024;
    int maxLeaderboardLimit = 1000;
    size_t maxEventsPerBatch = 100;

    // Token buckets: sustained requests per minute and burst; 0 turns a limit off.
    double addressPerMinute = 1200;
    double addressBurst = 200;
    double accountPerMinute = 600;
    double accountBurst = 100;
    std::string trustedProxy;  // peer whose X-Forwarded-For names the client

    // Abuse limits and housekeeping; 0 turns each off.
    double signUpsPerHour = 30;  // new anonymous accounts per address, in bursts of signUpBurst
    double signUpBurst = 10;
    double analyticsEventsPerMinute = 120;             // per account
    int64_t analyticsBytesPerDay = 2 * 1024 * 1024;    // per account and UTC day, request bodies
    int64_t eventRetentionSeconds = 90LL * 24 * 3600;  // analytics events older than this are removed
    int64_t anonymousIdleSeconds = 30LL * 24 * 3600;   // anonymous accounts with no data, unseen this long
    int64_t housekeepingSeconds = 3600;                // between two removal passes
    int64_t refreshGraceSeconds = 30;  // a spent refresh token retried this soon gets the session it made

    // Online matches: both keys are shared with the arenas; without them the match routes are closed.
    std::string ticketKey;  // signs match tickets (HMAC-SHA256), at least 32 bytes
    std::string arenaKey;   // authenticates the arenas' own routes
    int matchSeats = 13;
    double matchSearchSeconds = 5;       // from a match's first person to its start with bots
    double arenaDeadSeconds = 5;         // an arena without a heartbeat for this long is not offered
    int64_t ticketSeconds = 60;          // a ticket's lifetime
    int64_t matchLifetimeSeconds = 600;  // an unreported match stops holding its arena's room after this

    std::string geoCountry = "US";      // the geolocation stand-in's answer, sent as it stands
    std::string sqliteSync = "normal";  // "normal" survives a crash of the process, "full" a power cut
    int pgPoolSize = 16;

    std::string DatabaseUrl() const;
};

struct ParsedCommand {
    enum class Kind { Serve, ExportEvents, Help, Error } kind = Kind::Serve;
    Settings settings;
    int64_t since = 0;  // Unix seconds, for ExportEvents
    std::string error;
};

ParsedCommand ParseCommandLine(int argc, const char* const* argv);

// Unix seconds from decimal seconds or "YYYY-MM-DDTHH:MM:SSZ"; false when neither.
bool ParseTimePoint(const std::string& text, int64_t& seconds);

extern const char* const kUsage;

}  // namespace bumpfall::server
