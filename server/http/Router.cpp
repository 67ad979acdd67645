// GCC 12 with sanitizers at -O1 takes std::regex's own state copies for uninitialised reads.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "Router.h"

namespace bumpfall::server {

void Router::Get(const std::string& pattern, Handler handler) {
    Add("GET", pattern, std::move(handler));
}

void Router::Post(const std::string& pattern, Handler handler) {
    Add("POST", pattern, std::move(handler));
}

void Router::Put(const std::string& pattern, Handler handler) {
    Add("PUT", pattern, std::move(handler));
}

void Router::Patch(const std::string& pattern, Handler handler) {
    Add("PATCH", pattern, std::move(handler));
}

void Router::Add(std::string method, const std::string& pattern, Handler handler) {
    // The pattern is compiled once, at registration, and a malformed one throws here. Routes are
    // tried in the order they were added.
    routes_.push_back({std::move(method), std::regex(pattern), std::move(handler)});
}

bool Router::Dispatch(HttpRequest& req, HttpResponse& res) const {
    const std::string& method = req.method == "HEAD" ? std::string("GET") : req.method;
    for (const Route& route : routes_) {
        // The method is compared first, so patterns of other methods are not run. The matches
        // point into req.path, which must stay unchanged while the handler uses them.
        if (route.method == method && std::regex_match(req.path, req.matches, route.pattern)) {
            route.handler(req, res);
            return true;
        }
    }
    // Nothing has been written to res at this point.
    return false;
}

}  // namespace bumpfall::server
