/*
 * Puts the server together and runs each request through it. The constructor opens the log, file
 * lock, store and matchmaking, then builds the shared context, the housekeeper, the routes and the
 * HTTP server on top of them. Bind has to come before Run, because it creates the development
 * issuer and the token verifier as well as binding the port. Each request goes through Handle,
 * which applies the address limit, dispatches to a route, turns exceptions into a 500 and sees to
 * the log line.
 */
#include "GameServer.h"

#include "HttpApi.h"
#include "Routes.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace bumpfall::server {
namespace {

HttpLimits LimitsOf(const Settings& s) {
    HttpLimits limits;
    limits.host = s.host;
    limits.port = s.port;
    limits.ioThreads = s.ioThreads;
    limits.workers = s.threads;
    limits.maxHeadBytes = s.maxHeadBytes;
    limits.maxBodyBytes = s.maxBodyBytes;
    limits.headTimeout = std::chrono::seconds(s.headTimeoutSeconds);
    limits.bodyTimeout = std::chrono::seconds(s.bodyTimeoutSeconds);
    limits.idleTimeout = std::chrono::seconds(s.idleTimeoutSeconds);
    limits.writeTimeout = std::chrono::seconds(s.writeTimeoutSeconds);
    limits.maxConnections = s.maxConnections;
    limits.maxConnectionsPerAddress = s.maxConnectionsPerAddress;
    // Clients behind the proxy all connect from its address, so the cap per address would count
    // them as one client.
    limits.uncappedAddress = s.trustedProxy;
    limits.maxQueuedRequests = s.maxQueuedRequests;
    return limits;
}

void LogRequest(ServerContext& ctx, const std::string& client, const std::string& method,
                const std::string& path, const HttpResponse& res, std::chrono::steady_clock::time_point start,
                const std::string& account) {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ctx.log.Request(client, method, path, res.status, res.body.size(), ms, account);
}

std::unique_ptr<DatabaseFileLock> LockSqliteFile(const std::string& url) {
    // An empty path means there is no SQLite file to lock, and the server then runs without a file
    // lock.
    const std::string path = SqlitePathOf(url);
    return path.empty() ? nullptr : std::make_unique<DatabaseFileLock>(path);
}

}  // namespace

// The lock is taken before the store opens, so a second process fails before it touches the
// database. Members are destroyed in reverse order of declaration: the HTTP server goes first,
// then the housekeeper and context that use the store, then the store, and the lock after it.
GameServer::GameServer(const Settings& settings)
    : log_(std::make_unique<AccessLog>(settings.accessLog)),
      fileLock_(LockSqliteFile(settings.DatabaseUrl())),
      store_(OpenStore(settings.DatabaseUrl(), settings.sqliteSync, settings.pgPoolSize)),
      matchmaking_(OpenMatchmaking(settings)) {
    ctx_ = std::make_unique<ServerContext>(settings, *store_, *log_);
    housekeeper_ = std::make_unique<Housekeeper>(*ctx_);
    AddRoutes();
    ServerContext& ctx = *ctx_;
    // Handle serves the requests and SendError shapes the HTTP layer's own error answers. The last
    // hook logs with a time of 0 and no account, and with "-" where the request has no method or
    // path.
    http_ = std::make_unique<HttpServer>(
        LimitsOf(settings),
        HttpHooks{[this](HttpRequest& req, HttpResponse& res) { Handle(req, res); }, &SendError,
                  [&ctx](const HttpRequest& req, const HttpResponse& res) {
                      ctx.log.Request(req.remote_addr, req.method.empty() ? "-" : req.method,
                                      req.path.empty() ? "-" : req.path, res.status, res.body.size(), 0, "");
                  }});
}

GameServer::~GameServer() = default;

void GameServer::AddRoutes() {
    ServerContext& ctx = *ctx_;
    AddOperationsRoutes(router_, ctx);
    AddAuthRoutes(router_, ctx);
    AddDatabaseRoutes(router_, ctx);
    AddConfigRoutes(router_, ctx);
    AddAnalyticsRoutes(router_, ctx);
    // The matchmaking pointer is null when matchmaking is not set up, and is passed on as such.
    AddMatchRoutes(router_, ctx, matchmaking_.get());
    AddArenaRoutes(router_, ctx, matchmaking_.get());
    // Without this setting ctx.devIssuer stays null, and the handlers added here would dereference
    // it.
    if (ctx.settings.devIssuer) {
        AddDevIssuerRoutes(router_, ctx);
    }
}

void GameServer::Handle(HttpRequest& req, HttpResponse& res) {
    ServerContext& ctx = *ctx_;
    const auto start = std::chrono::steady_clock::now();
    // The account is kept per thread and a worker serves many requests. Without this, a request
    // that never signs in would be logged under the account of an earlier one.
    ClearRequestAccount();
    const std::string client = ClientAddress(ctx, req);
    // A deferred answer is logged when it is sent, with the account its handler found.
    res.deferrer = [&ctx, deferrer = std::move(res.deferrer), client, method = req.method, path = req.path,
                    start] {
        return HttpReply([&ctx, reply = deferrer(), client, method, path, start,
                          account = RequestAccount()](HttpResponse answer) {
            LogRequest(ctx, client, method, path, answer, start, account);
            reply(std::move(answer));
        });
    };
    int retryAfter = 0;
    try {
        // The limit comes before routing, so a refused request costs no token lookup and no
        // database work.
        if (!ctx.addressLimiter.Allow(client, retryAfter)) {
            res.set_header("Retry-After", std::to_string(retryAfter));
            SendError(res, 429, "rate_limited", "too many requests from this address");
        } else if (!router_.Dispatch(req, res)) {
            SendError(res, 404, "not_found", "no such route");
        }
    } catch (const std::exception& e) {
        ctx.log.Note("failure in " + req.method + " " + req.path + ": " + e.what());
        SendFailure(res);
    }
    // A deferred request is logged by the wrapped reply; logging it here too would give two lines,
    // this one with an unfinished answer.
    if (!res.deferred()) {
        LogRequest(ctx, client, req.method, req.path, res, start, RequestAccount());
    }
}

int GameServer::Bind() {
    ServerContext& ctx = *ctx_;
    // Bound first because port 0 lets the system choose, and the development issuer's URL needs
    // the real number.
    const int port = http_->Bind();

    std::vector<TrustedIssuer> issuers;
    if (!ctx.settings.googleClientId.empty()) {
        const int64_t refetch = ctx.settings.jwksRefetchSeconds;
        issuers.push_back(
            {ctx.settings.googleIssuers, ctx.settings.googleClientId, ctx.settings.googleAuthorizedParties,
             std::make_shared<JwksCache>(ctx.settings.googleJwksUrl, &JwksCache::HttpGet, refetch), ""});
    }
    if (ctx.settings.devIssuer) {
        // The path has to match the routes in AddDevIssuerRoutes: the discovery document gives the
        // key set as the issuer plus "/jwks", which is served at /dev/jwks.
        const std::string issuer = "http://" + ctx.settings.host + ":" + std::to_string(port) + "/dev";
        ctx.devIssuer = std::make_unique<DevIssuer>(issuer, ctx.settings.devClientId);
        // The key-set callback keeps this bare pointer, so ctx.devIssuer must not be replaced
        // while the verifier is in use.
        const DevIssuer* dev = ctx.devIssuer.get();
        // The server is its own issuer: read the key set directly instead of over the loopback.
        auto keys = std::make_shared<JwksCache>(
            issuer + "/jwks",
            [dev](const std::string&) { return std::optional<std::string>(dev->JwksJson()); },
            ctx.settings.jwksRefetchSeconds);
        issuers.push_back({{issuer}, ctx.settings.devClientId, {}, std::move(keys), "dev:"});
        ctx.log.Note("development ID-token issuer on at " + issuer);
    }
    ctx.verifier = std::make_unique<IdTokenVerifier>(std::move(issuers), ctx.settings.clockSkewSeconds);

    if (!ctx.settings.portFile.empty()) {
        // Written whole under a temporary name, so that a reader never sees half a number.
        const std::string temporary = ctx.settings.portFile + ".tmp";
        // The unnamed stream closes at the end of this statement, so the number is written out
        // before the rename. By then the port is bound, so a reader that finds the file can
        // connect.
        std::ofstream(temporary) << port << "\n";
        std::rename(temporary.c_str(), ctx.settings.portFile.c_str());
    }
    ctx.log.Note("listening on " + ctx.settings.host + ":" + std::to_string(port));
    return port;
}

void GameServer::Run() {
    http_->Run();
    ctx_->log.Note("stopped");
}

void GameServer::Stop() {
    http_->Stop();
}

}  // namespace bumpfall::server
