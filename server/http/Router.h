#pragma once

#include "HttpMessage.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace bumpfall::server {

// Routes by method and a pattern that must match the whole path; its groups land in `req.matches`.
class Router {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

    void Get(const std::string& pattern, Handler handler);
    void Post(const std::string& pattern, Handler handler);
    void Put(const std::string& pattern, Handler handler);
    void Patch(const std::string& pattern, Handler handler);

    // Runs the first route that matches (a HEAD request takes the GET routes); false when none does.
    bool Dispatch(HttpRequest& req, HttpResponse& res) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    void Add(std::string method, const std::string& pattern, Handler handler);

    std::vector<Route> routes_;
};

}  // namespace bumpfall::server
