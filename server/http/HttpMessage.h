#pragma once

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace bumpfall::server {

// One request as the route handlers see it: the whole body is read before a handler runs.
struct HttpRequest {
    std::string method;
    std::string path;  // percent-decoded, without the query
    std::string body;
    std::string remote_addr;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, names as sent
    std::vector<std::pair<std::string, std::string>> params;   // query, then a form body's fields
    std::smatch matches;                                       // the route pattern's groups, on `path`

    bool has_header(const std::string& name) const;
    // The first line of the header, or empty.
    std::string get_header_value(const std::string& name) const;
    // Every line of the header joined by ", ", as a list-valued header means it.
    std::string joined_header_value(const std::string& name) const;
    bool has_param(const std::string& name) const;
    std::string get_param_value(const std::string& name) const;
};

struct HttpResponse;

// Sends the answer of a request whose handler deferred it; callable from any thread, once.
using HttpReply = std::function<void(HttpResponse)>;

struct HttpResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Set by whoever runs the handler (and may be wrapped on the way): makes the reply of Defer().
    std::function<HttpReply()> deferrer;

    // The handler ends without an answer: this one is not sent, the returned reply sends one later.
    HttpReply Defer();
    bool deferred() const { return deferred_; }

    // Values holding a line break or another control character are dropped (false): they would
    // split the header.
    bool set_header(const std::string& name, const std::string& value);
    void set_content(std::string content, const std::string& contentType);
    // 302 to `location`; nothing changes when it is not a valid header value.
    void set_redirect(const std::string& location);

private:
    bool deferred_ = false;
};

// `%XX` decoded; with `plusIsSpace` also '+' as a space (query and form encoding).
std::string PercentDecode(const std::string& text, bool plusIsSpace);
// `a=1&b=2` into decoded pairs.
void ParseFormFields(const std::string& text, std::vector<std::pair<std::string, std::string>>& out);

}  // namespace bumpfall::server
