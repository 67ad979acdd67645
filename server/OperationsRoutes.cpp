#include "HttpApi.h"
#include "Routes.h"

namespace bumpfall::server {

void AddOperationsRoutes(httplib::Server& server, ServerContext& ctx) {
    server.Get("/healthz", [&ctx](const httplib::Request&, httplib::Response& res) {
        try {
            ctx.store.Ping();
            SendJson(res, 200, {{"status", "ok"}});
        } catch (const std::exception&) {
            SendJson(res, 503, {{"status", "database unavailable"}});
        }
    });

    // Stands in for the IP-geolocation service of the consent check, so that nothing leaves the machine.
    server.Get("/v1/geo/country", [&ctx](const httplib::Request&, httplib::Response& res) {
        res.set_content(ctx.settings.geoCountry, "text/plain");
    });
}

}  // namespace bumpfall::server
