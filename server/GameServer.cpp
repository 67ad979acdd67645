#include "GameServer.h"

#include "HttpApi.h"
#include "Routes.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace bumpfall::server {
namespace {

thread_local std::chrono::steady_clock::time_point requestStart;

// httplib listens with a backlog of 5, fixed when the library was built: a crowd of clients
// connecting at once would lose SYNs and wait a second or more. Linux lets listen() be called again
// on a listening socket to change its backlog, so find ours among our descriptors and widen it.
void WidenListenBacklog(int port) {
    DIR* fds = opendir("/proc/self/fd");
    while (dirent* entry = fds ? readdir(fds) : nullptr) {
        const int fd = std::atoi(entry->d_name);
        int listening = 0;
        socklen_t length = sizeof listening;
        sockaddr_storage address{};
        socklen_t addressLength = sizeof address;
        if (fd > 2 && getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressLength) == 0 &&
            address.ss_family == AF_INET &&
            ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port) == port) {
            listen(fd, SOMAXCONN);
        }
    }
    if (fds) {
        closedir(fds);
    }
}

}  // namespace

GameServer::GameServer(const Settings& settings)
    : log_(std::make_unique<AccessLog>(settings.accessLog)),
      store_(OpenStore(settings.DatabaseUrl(), settings.sqliteSync, settings.pgPoolSize)) {
    ctx_ = std::make_unique<ServerContext>(settings, *store_, *log_);
    housekeeper_ = std::make_unique<Housekeeper>(*ctx_);
    Configure();
}

GameServer::~GameServer() = default;

void GameServer::Configure() {
    ServerContext& ctx = *ctx_;
    const int threads = ctx.settings.threads;
    http_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_.set_payload_max_length(ctx.settings.maxBodyBytes);
    http_.set_tcp_nodelay(true);
    http_.set_keep_alive_max_count(100000);
    http_.set_keep_alive_timeout(5);
    http_.set_read_timeout(10);
    http_.set_write_timeout(10);

    http_.set_pre_routing_handler([&ctx](const httplib::Request& req, httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        ClearRequestAccount();
        int retryAfter = 0;
        if (!ctx.addressLimiter.Allow(ClientAddress(ctx, req), retryAfter)) {
            res.set_header("Retry-After", std::to_string(retryAfter));
            SendError(res, 429, "rate_limited", "too many requests from this address");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            switch (res.status) {
                case 404:
                    SendError(res, 404, "not_found", "no such route");
                    break;
                case 413:
                    SendError(res, 413, "body_too_large", "the request body is over the limit");
                    break;
                default:
                    SendError(res, res.status, "http_error", "the request could not be served");
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    http_.set_exception_handler(
        [&ctx](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            ctx.log.Note("failure in " + req.method + " " + req.path + ": " + what);
            SendError(res, 500, "internal", "the server failed to serve the request");
        });
    http_.set_logger([&ctx](const httplib::Request& req, const httplib::Response& res) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart)
                .count();
        ctx.log.Request(ClientAddress(ctx, req), req.method, req.path, res.status, res.body.size(), ms,
                        RequestAccount());
    });

    AddOperationsRoutes(http_, ctx);
    AddAuthRoutes(http_, ctx);
    AddDatabaseRoutes(http_, ctx);
    AddConfigRoutes(http_, ctx);
    AddAnalyticsRoutes(http_, ctx);
    if (ctx.settings.devIssuer) {
        AddDevIssuerRoutes(http_, ctx);
    }
}

int GameServer::Bind() {
    ServerContext& ctx = *ctx_;
    int port = ctx.settings.port;
    if (port == 0) {
        port = http_.bind_to_any_port(ctx.settings.host);
    } else if (!http_.bind_to_port(ctx.settings.host, port)) {
        port = -1;
    }
    if (port <= 0) {
        throw std::runtime_error("cannot listen on " + ctx.settings.host + ":" +
                                 std::to_string(ctx.settings.port));
    }
    WidenListenBacklog(port);

    std::vector<TrustedIssuer> issuers;
    if (!ctx.settings.googleClientId.empty()) {
        const int64_t refetch = ctx.settings.jwksRefetchSeconds;
        issuers.push_back(
            {ctx.settings.googleIssuers, ctx.settings.googleClientId, ctx.settings.googleAuthorizedParties,
             std::make_shared<JwksCache>(ctx.settings.googleJwksUrl, &JwksCache::HttpGet, refetch), ""});
    }
    if (ctx.settings.devIssuer) {
        const std::string issuer = "http://" + ctx.settings.host + ":" + std::to_string(port) + "/dev";
        ctx.devIssuer = std::make_unique<DevIssuer>(issuer, ctx.settings.devClientId);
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
        std::ofstream(temporary) << port << "\n";
        std::rename(temporary.c_str(), ctx.settings.portFile.c_str());
    }
    ctx.log.Note("listening on " + ctx.settings.host + ":" + std::to_string(port));
    return port;
}

void GameServer::Run() {
    http_.listen_after_bind();
    ctx_->log.Note("stopped");
}

void GameServer::Stop() {
    http_.stop();
}

}  // namespace bumpfall::server
