#pragma once

#include "ServerContext.h"

#include <httplib.h>

namespace bumpfall::server {

// Each group of the HTTP API adds its handlers; README.md lists the routes.
void AddOperationsRoutes(httplib::Server& server, ServerContext& ctx);
void AddAuthRoutes(httplib::Server& server, ServerContext& ctx);
void AddDatabaseRoutes(httplib::Server& server, ServerContext& ctx);
void AddConfigRoutes(httplib::Server& server, ServerContext& ctx);
void AddAnalyticsRoutes(httplib::Server& server, ServerContext& ctx);
void AddDevIssuerRoutes(httplib::Server& server, ServerContext& ctx);

}  // namespace bumpfall::server
