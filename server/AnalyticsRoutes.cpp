/*
 * Takes in analytics batches for a signed-in account. A request passes the token check, JSON
 * parsing, batch validation, the rate limiter and the store's daily byte quota in turn, and the
 * first refusal ends it.
 */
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
        int retryAfter = 0;
        // The limiter is given the number of events, not 1 per request; a batch with only user
        // properties passes 0.
        if (!ctx.analyticsLimiter.Allow(*uid, retryAfter, static_cast<double>(batch.events.size()))) {
            res.set_header("Retry-After", std::to_string(retryAfter));
            SendError(res, 429, "rate_limited", "too many analytics events for this account");
            return;
        }
        const int64_t now = ctx.clock();
        if (!ctx.store.AppendEvents(*uid, batch.events, batch.userProperties, now,
                                    static_cast<int64_t>(req.body.size()),
                                    ctx.settings.analyticsBytesPerDay)) {
            // Seconds until the next UTC midnight: at 172900, now % kDay is 100, so the client is
            // told 86300. At midnight itself the result is a full day, never 0.
            constexpr int64_t kDay = 86400;
            res.set_header("Retry-After", std::to_string(kDay - now % kDay));
            SendError(res, 429, "rate_limited", "this account's analytics quota for today is used up");
            return;
        }
        SendJson(res, 200, {{"accepted", batch.events.size()}});
    });
}

}  // namespace bumpfall::server
