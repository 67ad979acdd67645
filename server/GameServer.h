#pragma once

#include "AccessLog.h"
#include "DatabaseFileLock.h"
#include "Housekeeper.h"
#include "ServerContext.h"
#include "Settings.h"
#include "Store.h"

#include "http/HttpServer.h"
#include "http/Router.h"
#include "matchmaking/Matchmaking.h"

#include <memory>

namespace bumpfall::server {

// The HTTP service: settings, storage, identity and routes put together.
class GameServer {
public:
    explicit GameServer(const Settings& settings);  // opens storage and brings its schema up to date
    ~GameServer();

    // Binds the listening socket and returns the port (useful with port 0); throws on failure.
    int Bind();
    // Serves until Stop(); returns once in-flight requests are answered.
    void Run();
    // Safe from any thread.
    void Stop();

private:
    void AddRoutes();
    // Runs on a worker: the address limit, the route, and the access-log line.
    void Handle(HttpRequest& req, HttpResponse& res);

    std::unique_ptr<AccessLog> log_;
    std::unique_ptr<DatabaseFileLock> fileLock_;  // SQLite only: the store keeps what it has read
    std::unique_ptr<Store> store_;
    std::unique_ptr<Matchmaking> matchmaking_;  // none without the match keys
    std::unique_ptr<ServerContext> ctx_;
    std::unique_ptr<Housekeeper> housekeeper_;
    Router router_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace bumpfall::server
