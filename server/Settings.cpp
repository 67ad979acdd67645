/*
 * Turns the environment and the command line into a checked Settings value. ParseCommandLine lays
 * environment values over the defaults, then lets options replace them through a table of setters,
 * and checks the combined result only after the last option. Problems are not thrown: they come
 * back as a ParsedCommand of kind Error with a message, so the caller must look at the kind before
 * using the settings. The helpers parse numbers, lists, key files and times strictly, and refuse
 * text that is only partly valid.
 */
#include "Settings.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>

namespace bumpfall::server {

// The values in parentheses repeat the defaults in Settings.h by hand, so a changed default must
// be changed here too. For example 7776000 is the 90 * 24 * 3600 of refreshTokenSeconds.
const char* const kUsage = R"(usage: bumpfall-server [options]            serve the game services
       bumpfall-server events --since T [--db URL]  print analytics events received since T as JSON lines
                                                     (T: Unix seconds or YYYY-MM-DDTHH:MM:SSZ)
options:
  --host ADDR                 listen address (127.0.0.1)
  --port N                    listen port, 0 for any free one (8080)
  --port-file PATH            write the bound port here once listening
  --data-dir DIR              data directory (.)
  --db URL                    sqlite:PATH or postgresql://... (sqlite:DATA_DIR/bumpfall.db)
  --threads N                 requests handled at once (64)
  --io-threads N              threads beyond --threads that serve connections (4)
  --access-log PATH           access log file, - for standard error (-)
  --admin-token-file PATH     file holding the admin token (or BUMPFALL_ADMIN_TOKEN)
  --google-client-id ID       OAuth client id that Google ID tokens must be issued to
  --google-issuers LIST       accepted "iss" values, comma separated
  --google-authorized-parties LIST  other client ids accepted as "azp" (the Android client's)
  --google-jwks-url URL       where the issuer's signing keys are published
  --dev-issuer                serve a development ID-token issuer (never on in production)
  --dev-client-id ID          audience of the development issuer's tokens (bumpfall-dev)
  --access-token-seconds N    access token lifetime (3600)
  --refresh-token-seconds N   refresh token lifetime (7776000)
  --clock-skew-seconds N      tolerance on ID token times (60)
  --jwks-refetch-seconds N    least time between two key fetches (60)
  --max-body-bytes N          request body limit, however it is sent (65536)
  --max-head-bytes N          request line and headers limit (16384)
  --head-timeout-seconds N    time for a whole request line and headers (10)
  --body-timeout-seconds N    time for a whole request body (20)
  --idle-timeout-seconds N    time a kept-alive connection may wait for its next request (30)
  --write-timeout-seconds N   time for a whole answer (10)
  --max-connections N         open connections in all; more get 503 (15000)
  --max-connections-per-address N  open connections per client address, 0 for no cap (64)
  --max-queued-requests N     requests waiting to be handled; more get 503 (1024)
  --max-gamedata-bytes N      bound of the "gamedata" text (8192)
  --max-leaderboard-limit N   largest limitToLast (1000)
  --max-events-per-batch N    analytics events per request (100)
  --address-per-minute R      per-address rate, 0 for none (1200)
  --address-burst N           per-address burst (200)
  --account-per-minute R      per-account rate, 0 for none (600)
  --account-burst N           per-account burst (100)
  --trusted-proxy ADDR        peer whose X-Forwarded-For is believed
  --signups-per-hour R        new anonymous accounts per address, 0 for none (30)
  --signup-burst N            sign-up burst per address (10)
  --analytics-events-per-minute R  analytics events per account, 0 for none (120)
  --analytics-bytes-per-day N      analytics request bytes per account and UTC day, 0 for none (2097152)
  --event-retention-seconds N      analytics events are removed after this, 0 keeps them (7776000)
  --anonymous-idle-seconds N  anonymous accounts holding no data are removed when unseen this long
                              and without a live session, 0 keeps them (2592000)
  --housekeeping-seconds N    time between two removal passes (3600)
  --refresh-grace-seconds N   a spent refresh token retried this soon gets the session it made;
                              any later reuse ends the sign-in's sessions (30)
  --ticket-key-file PATH      file holding the match-ticket key, 32 bytes or more (or BUMPFALL_TICKET_KEY)
  --arena-key-file PATH       file holding the key arenas authenticate with (or BUMPFALL_ARENA_KEY);
                              the match routes need both keys
  --match-seats N             fighters per online match (13)
  --match-search-seconds S    from a match's first person to its start with bots (5)
  --arena-dead-seconds S      an arena without a heartbeat this long is not offered (5)
  --ticket-seconds N          a match ticket's lifetime (60)
  --match-lifetime-seconds N  an unreported match stops holding room on its arena after this (600)
  --geo-country CC            country code the geolocation routes answer loopback callers
                              (or BUMPFALL_GEO_COUNTRY; US)
  --sqlite-sync normal|full   SQLite durability (normal)
  --pg-pool N                 PostgreSQL connections per process (16)
)";

// An explicit URL wins over the data directory. With the defaults the result is
// "sqlite:./bumpfall.db".
std::string Settings::DatabaseUrl() const {
    return db.empty() ? "sqlite:" + dataDir + "/bumpfall.db" : db;
}

namespace {

// Empty items are dropped, so "a,,b," gives a and b. Spaces are kept as part of an item, and an
// empty text gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// True only when the number spans the whole text: "12x", " 12", "+12" and an empty text all fail,
// as does a value out of range for T. An unsigned T refuses a minus sign as well. After a failure
// out may still have changed, since "12x" stores 12 before the end check, so callers must not use
// it then.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Takes the first line only. False means that the file could not be opened; an empty file gives an
// empty secret and true.
bool ReadSecretFile(const std::string& path, std::string& out) {
    std::ifstream file(path);
    if (!file) {
        return false;
    }
    std::getline(file, out);
    // getline removes the line feed but leaves the carriage return of a CRLF file, which would
    // otherwise become part of the secret.
    while (!out.empty() && (out.back() == '\r' || out.back() == ' ')) {
        out.pop_back();
    }
    return true;
}

// 127.0.0.0/8, ::1 or localhost: addresses that no other machine reaches.
bool IsLoopbackHost(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    // Names are not looked up. A host name other than localhost counts as not loopback, even if it
    // would resolve to 127.0.0.1.
    return host == "localhost" || (inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6));
}

// Two kinds of duration are told apart: a lifetime must be at least 1 s, while a span may also be
// 0. The rates and bursts only have to be non-negative, and a NaN fails these comparisons too.
bool ValidLifetimes(const Settings& s) {
    // A token lifetime near the top of 64 bits would overflow its expiry time.
    constexpr int64_t kCentury = 100LL * 366 * 24 * 3600;
    const auto lifetime = [](int64_t seconds) { return seconds >= 1 && seconds <= kCentury; };
    const auto span = [](int64_t seconds) { return seconds >= 0 && seconds <= kCentury; };
    return lifetime(s.accessTokenSeconds) && lifetime(s.refreshTokenSeconds) &&
           lifetime(s.housekeepingSeconds) && span(s.refreshGraceSeconds) && span(s.eventRetentionSeconds) &&
           span(s.anonymousIdleSeconds) && s.signUpsPerHour >= 0 && s.signUpBurst >= 0 &&
           s.analyticsEventsPerMinute >= 0 && s.analyticsBytesPerDay >= 0;
}

// Returns the message for the first problem, or an empty string when the settings are fine. Having
// neither key is fine, and leaves online matches unconfigured.
std::string CheckMatchSettings(const Settings& s) {
    // Unequal emptiness means exactly one key was given. This comes before the length checks, so
    // that a forgotten key is reported as such and not as a short one.
    if (s.ticketKey.empty() != s.arenaKey.empty()) {
        return "online matches need both the ticket key and the arena key";
    }
    if (!s.ticketKey.empty() && s.ticketKey.size() < 32) {
        return "the ticket key must be at least 32 bytes";
    }
    if (!s.arenaKey.empty() && s.arenaKey.size() < 32) {
        return "the arena key must be at least 32 bytes";
    }
    constexpr double kDay = 86400;
    // The two double fields are tested as "not within range" because from_chars accepts "nan":
    // every comparison with NaN is false, so a plain "below 0 or above a day" test would let it
    // through. These ranges are checked even when no keys are set.
    if (s.matchSeats < 1 || s.matchSeats > 64 ||
        !(s.matchSearchSeconds >= 0 && s.matchSearchSeconds <= kDay) ||
        !(s.arenaDeadSeconds > 0 && s.arenaDeadSeconds <= kDay) || s.ticketSeconds < 1 ||
        s.ticketSeconds > kDay || s.matchLifetimeSeconds < 1 || s.matchLifetimeSeconds > kDay) {
        return "match seats must be 1 to 64, match times 1 s to a day (the search wait may be 0)";
    }
    return "";
}

}  // namespace

// Plain seconds are tried first. A date text fails there because of its dashes, but its leading
// digits may already be in seconds, so the value counts only when the result is true.
bool ParseTimePoint(const std::string& text, int64_t& seconds) {
    if (ParseNumber(text, seconds)) {
        return true;
    }
    std::tm tm{};
    std::istringstream stream(text);
    stream >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
    // get_time stops after the seconds, so the Z and the end of the text are checked by hand. A
    // text without the Z, or with anything behind it, is refused.
    if (stream.fail() || stream.get() != 'Z' || stream.peek() != EOF) {
        return false;
    }
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
    // "1970-01-02T00:00:00Z" gives 86400.
    seconds = timegm(&tm);
    return true;
}

// Sources are applied in rising priority: defaults, environment, options. When an option is
// repeated the last one wins, and a repeated list option replaces the earlier list.
ParsedCommand ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommand command;
    Settings& s = command.settings;
    // getenv returns null for a variable that is not set, and the default then stays.
    if (const char* token = std::getenv("BUMPFALL_ADMIN_TOKEN")) {
        s.adminToken = token;
    }
    if (const char* id = std::getenv("BUMPFALL_GOOGLE_CLIENT_ID")) {
        s.googleClientId = id;
    }
    if (const char* key = std::getenv("BUMPFALL_TICKET_KEY")) {
        s.ticketKey = key;
    }
    if (const char* key = std::getenv("BUMPFALL_ARENA_KEY")) {
        s.arenaKey = key;
    }
    if (const char* country = std::getenv("BUMPFALL_GEO_COUNTRY")) {
        s.geoCountry = country;
    }

    using Setter = std::function<bool(const std::string&)>;
    // The setter keeps a reference to the field inside command, so it must not outlive this call.
    // The comma expression assigns and then yields true, as any text is accepted.
    auto text = [](std::string& field) {
        return Setter([&field](const std::string& v) { return field = v, true; });
    };
    // The field's own type selects the ParseNumber instance, so "1.5" is fine for a double field
    // and refused for an integer one.
    auto number = [](auto& field) {
        return Setter([&field](const std::string& v) { return ParseNumber(v, field); });
    };
    // Holds the options that take a value and are known to both commands. The loop handles --help,
    // --dev-issuer and --since itself. A new option needs a line here, one in kUsage and a field
    // in Settings. A setter that returns false ends parsing with "bad value", as --sqlite-sync
    // does for anything but normal or full.
    const std::map<std::string, Setter> options = {
        {"--host", text(s.host)},
        {"--port", number(s.port)},
        {"--port-file", text(s.portFile)},
        {"--data-dir", text(s.dataDir)},
        {"--db", text(s.db)},
        {"--threads", number(s.threads)},
        {"--io-threads", number(s.ioThreads)},
        {"--access-log", text(s.accessLog)},
        {"--admin-token-file", [&s](const std::string& v) { return ReadSecretFile(v, s.adminToken); }},
        {"--google-client-id", text(s.googleClientId)},
        {"--google-issuers", [&s](const std::string& v) { return s.googleIssuers = SplitList(v), true; }},
        {"--google-authorized-parties",
         [&s](const std::string& v) { return s.googleAuthorizedParties = SplitList(v), true; }},
        {"--google-jwks-url", text(s.googleJwksUrl)},
        {"--dev-client-id", text(s.devClientId)},
        {"--access-token-seconds", number(s.accessTokenSeconds)},
        {"--refresh-token-seconds", number(s.refreshTokenSeconds)},
        {"--clock-skew-seconds", number(s.clockSkewSeconds)},
        {"--jwks-refetch-seconds", number(s.jwksRefetchSeconds)},
        {"--max-body-bytes", number(s.maxBodyBytes)},
        {"--max-head-bytes", number(s.maxHeadBytes)},
        {"--head-timeout-seconds", number(s.headTimeoutSeconds)},
        {"--body-timeout-seconds", number(s.bodyTimeoutSeconds)},
        {"--idle-timeout-seconds", number(s.idleTimeoutSeconds)},
        {"--write-timeout-seconds", number(s.writeTimeoutSeconds)},
        {"--max-connections", number(s.maxConnections)},
        {"--max-connections-per-address", number(s.maxConnectionsPerAddress)},
        {"--max-queued-requests", number(s.maxQueuedRequests)},
        {"--max-gamedata-bytes", number(s.maxGameDataBytes)},
        {"--max-leaderboard-limit", number(s.maxLeaderboardLimit)},
        {"--max-events-per-batch", number(s.maxEventsPerBatch)},
        {"--address-per-minute", number(s.addressPerMinute)},
        {"--address-burst", number(s.addressBurst)},
        {"--account-per-minute", number(s.accountPerMinute)},
        {"--account-burst", number(s.accountBurst)},
        {"--trusted-proxy", text(s.trustedProxy)},
        {"--signups-per-hour", number(s.signUpsPerHour)},
        {"--signup-burst", number(s.signUpBurst)},
        {"--analytics-events-per-minute", number(s.analyticsEventsPerMinute)},
        {"--analytics-bytes-per-day", number(s.analyticsBytesPerDay)},
        {"--event-retention-seconds", number(s.eventRetentionSeconds)},
        {"--anonymous-idle-seconds", number(s.anonymousIdleSeconds)},
        {"--housekeeping-seconds", number(s.housekeepingSeconds)},
        {"--refresh-grace-seconds", number(s.refreshGraceSeconds)},
        {"--ticket-key-file", [&s](const std::string& v) { return ReadSecretFile(v, s.ticketKey); }},
        {"--arena-key-file", [&s](const std::string& v) { return ReadSecretFile(v, s.arenaKey); }},
        {"--match-seats", number(s.matchSeats)},
        {"--match-search-seconds", number(s.matchSearchSeconds)},
        {"--arena-dead-seconds", number(s.arenaDeadSeconds)},
        {"--ticket-seconds", number(s.ticketSeconds)},
        {"--match-lifetime-seconds", number(s.matchLifetimeSeconds)},
        {"--geo-country", text(s.geoCountry)},
        {"--sqlite-sync",
         [&s](const std::string& v) { return (v == "normal" || v == "full") && (s.sqliteSync = v, true); }},
        {"--pg-pool", number(s.pgPoolSize)},
    };

    int i = 1;
    // The command word counts only as the first argument; anywhere else "events" is an unknown
    // option.
    if (argc > 1 && std::string(argv[1]) == "events") {
        command.kind = ParsedCommand::Kind::ExportEvents;
        // Marks --since as not given yet, because 0 is a valid time.
        command.since = -1;
        i = 2;
    }
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        // Both "--port=80" and "--port 80" work. The split is at the first equals sign, so a value
        // may contain more of them: "--db=sqlite:a=b" gives "sqlite:a=b".
        const bool inlineValue = arg.find('=') != std::string::npos;
        if (inlineValue) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        if (arg == "--help" || arg == "-h") {
            // Returning here skips the checks at the end, so help is shown even when the settings
            // given so far do not fit together.
            command.kind = ParsedCommand::Kind::Help;
            return command;
        }
        // A flag has no value, so it is handled before the code that would take the next argument
        // as one.
        if (arg == "--dev-issuer") {
            s.devIssuer = true;
            continue;
        }
        // In serve mode --since is not recognised and falls through to the unknown option error.
        const bool isSince = command.kind == ParsedCommand::Kind::ExportEvents && arg == "--since";
        const auto option = options.find(arg);
        if (!isSince && option == options.end()) {
            return {ParsedCommand::Kind::Error, s, 0, "unknown option " + arg};
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                return {ParsedCommand::Kind::Error, s, 0, "missing value for " + arg};
            }
            // The next argument is taken as it stands, even when it starts with a dash.
            // "--access-log -" relies on that.
            value = argv[++i];
        }
        // For --since the iterator may be the end of the map, so it is followed only in the other
        // case, where the check above has proved it valid.
        const bool ok = isSince ? ParseTimePoint(value, command.since) : option->second(value);
        if (!ok) {
            return {ParsedCommand::Kind::Error, s, 0, "bad value for " + arg + ": " + value};
        }
    }
    // Catches a missing --since by its -1 mark, and also a time before 1970.
    if (command.kind == ParsedCommand::Kind::ExportEvents && command.since < 0) {
        return {ParsedCommand::Kind::Error, s, 0, "events needs --since T"};
    }
    // The checks from here on wait until every option is read, because they look at final values
    // and at pairs of options. They apply to the events command as well.
    if (s.ioThreads < 1 || s.headTimeoutSeconds < 1 || s.bodyTimeoutSeconds < 1 || s.idleTimeoutSeconds < 1 ||
        s.writeTimeoutSeconds < 1 || s.maxConnections < 1 || s.maxQueuedRequests < 1 || s.maxHeadBytes < 1) {
        // Any of them at 0 would refuse every request.
        return {ParsedCommand::Kind::Error, s, 0,
                "I/O threads, timeouts, connections, queued requests and head bytes must be positive"};
    }
    // These fields are signed, so negative numbers parse and have to be refused here along with 0.
    if (s.threads < 1 || s.pgPoolSize < 1 || s.maxLeaderboardLimit < 1) {
        return {ParsedCommand::Kind::Error, s, 0, "threads, pool and limits must be positive"};
    }
    if (!ValidLifetimes(s)) {
        return {ParsedCommand::Kind::Error, s, 0,
                "lifetimes and intervals must be 1 s to a century, limits and retention not negative"};
    }
    if (const std::string error = CheckMatchSettings(s); !error.empty()) {
        return {ParsedCommand::Kind::Error, s, 0, error};
    }
    if (s.devIssuer && !IsLoopbackHost(s.host)) {
        return {ParsedCommand::Kind::Error, s, 0, "--dev-issuer only listens on a loopback address"};
    }
    return command;
}

}  // namespace bumpfall::server
