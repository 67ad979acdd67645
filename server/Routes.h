#pragma once

#include "ServerContext.h"

#include "http/Router.h"

namespace bumpfall::server {

// Each group of the HTTP API adds its handlers; README.md lists the routes.
void AddOperationsRoutes(Router& server, ServerContext& ctx);
void AddAuthRoutes(Router& server, ServerContext& ctx);
void AddDatabaseRoutes(Router& server, ServerContext& ctx);
void AddConfigRoutes(Router& server, ServerContext& ctx);
void AddAnalyticsRoutes(Router& server, ServerContext& ctx);
void AddDevIssuerRoutes(Router& server, ServerContext& ctx);

}  // namespace bumpfall::server
