#include "HttpApi.h"
#include "Routes.h"

namespace bumpfall::server {

void AddDevIssuerRoutes(httplib::Server& server, ServerContext& ctx) {
    server.Get("/dev/jwks", [&ctx](const httplib::Request&, httplib::Response& res) {
        res.set_content(ctx.devIssuer->JwksJson(), "application/json");
    });

    server.Get("/dev/.well-known/openid-configuration",
               [&ctx](const httplib::Request&, httplib::Response& res) {
                   const std::string& issuer = ctx.devIssuer->Issuer();
                   SendJson(res, 200,
                            {{"issuer", issuer},
                             {"jwks_uri", issuer + "/jwks"},
                             {"id_token_signing_alg_values_supported", {"RS256"}}});
               });

    // An ID token for any test account: {"sub": "...", "name"?: "...", "email"?: "...", "expiresIn"?:
    // seconds}.
    server.Post("/dev/id-token", [&ctx](const httplib::Request& req, httplib::Response& res) {
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        const auto text = [&body](const char* name) {
            return body->is_object() && body->contains(name) && (*body)[name].is_string()
                       ? (*body)[name].get<std::string>()
                       : std::string();
        };
        const std::string subject = text("sub");
        if (subject.empty() || subject.size() > 255) {
            SendError(res, 400, "invalid_request", "\"sub\" must be a text of 1 to 255 bytes");
            return;
        }
        int64_t lifetime = 3600;
        if (body->contains("expiresIn")) {
            if (!(*body)["expiresIn"].is_number_integer()) {
                SendError(res, 400, "invalid_request", "\"expiresIn\" must be whole seconds");
                return;
            }
            lifetime = (*body)["expiresIn"].get<int64_t>();
        }
        SendJson(res, 200,
                 {{"idToken", ctx.devIssuer->IssueIdToken(subject, text("name"), text("email"), ctx.clock(),
                                                          lifetime)}});
    });
}

}  // namespace bumpfall::server
