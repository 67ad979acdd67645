#include "AnalyticsBatch.h"
#include "HttpApi.h"
#include "Routes.h"

namespace bumpfall::server {

void AddAnalyticsRoutes(Router& server, ServerContext& ctx) {
    server.Post("/v1/analytics/events", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto uid = Authenticate(ctx, req, res);
        if (!uid) {
            return;
        }
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        AnalyticsBatch batch;
        if (const std::string error = ParseAnalyticsBatch(*body, ctx.settings.maxEventsPerBatch, batch);
            !error.empty()) {
            SendError(res, 400, "invalid_value", error);
            return;
        }
        ctx.store.AppendEvents(*uid, batch.events, batch.userProperties, ctx.clock());
        SendJson(res, 200, {{"accepted", batch.events.size()}});
    });
}

}  // namespace bumpfall::server
