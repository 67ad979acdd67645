#pragma once

#include "ServerContext.h"

#include "http/Router.h"

namespace bumpfall::server {

struct Matchmaking;

// Each group of the HTTP API adds its handlers; README.md lists the routes.
void AddOperationsRoutes(Router& server, ServerContext& ctx);
void AddAuthRoutes(Router& server, ServerContext& ctx);
void AddDatabaseRoutes(Router& server, ServerContext& ctx);
void AddConfigRoutes(Router& server, ServerContext& ctx);
void AddAnalyticsRoutes(Router& server, ServerContext& ctx);
void AddDevIssuerRoutes(Router& server, ServerContext& ctx);
// Online matches; `matchmaking` is null when they are not configured, and the routes then answer 503.
void AddMatchRoutes(Router& server, ServerContext& ctx, Matchmaking* matchmaking);
void AddArenaRoutes(Router& server, ServerContext& ctx, Matchmaking* matchmaking);
// False, having answered 503, when `matchmaking` is null.
bool MatchmakingOn(Matchmaking* matchmaking, HttpResponse& res);

}  // namespace bumpfall::server
