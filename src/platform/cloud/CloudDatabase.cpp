/*
 * Turns operations on a database path into HTTP requests and their answers into a DatabaseResult.
 * The public calls differ in method, URL and body and meet in Send, which goes through CloudAuth
 * for the token and any resend. A flag tells Send whether to read the answer as one node or as a
 * list of rows. A reference holds just its path, so it can be copied or discarded while a call is
 * out.
 */
#include "platform/cloud/CloudDatabase.h"

#include "platform/cloud/CloudAuth.h"

namespace bumpfall {

namespace {

// "userdata/abc" gives "abc", and a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the body already parsed by Send. An answer without an "error" text is named by its status,
// such as "http_500".
std::string RefusalCode(const HttpResponse& response, const std::optional<JsonValue>& body) {
    if (response.status == 0) {
        return "network";
    }
    const JsonValue* error = body ? body->Find("error") : nullptr;
    return error != nullptr && error->IsString() ? error->AsString()
                                                 : "http_" + std::to_string(response.status);
}

}  // namespace

// An empty path takes the key alone, which avoids a leading slash.
DatabaseReference DatabaseReference::Child(const std::string& key) const {
    return DatabaseReference(path.empty() ? key : path + "/" + key);
}

std::string DatabaseReference::Key() const {
    return LastSegment(path);
}

void DatabaseReference::GetValue(Done done) const {
    Send("GET", "/v1/db/" + path, "", false, std::move(done));
}

void DatabaseReference::SetValue(const JsonValue& value, Done done) const {
    Send("PUT", "/v1/db/" + path, value.Dump(), false, std::move(done));
}

void DatabaseReference::UpdateChildren(const JsonValue& children, Done done) const {
    Send("PATCH", "/v1/db/" + path, children.Dump(), false, std::move(done));
}

void DatabaseReference::OrderByLast(const std::string& orderBy, int limit, Done done) const {
    Send("GET", "/v1/db/" + path + "?orderBy=" + orderBy + "&limitToLast=" + std::to_string(limit), "", true,
         std::move(done));
}

void DatabaseReference::Send(const std::string& method, const std::string& url, std::string body, bool rows,
                             Done done) const {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = std::move(body);
    // The key is captured by value, since this reference may be gone when the answer arrives.
    CloudAuth::GetInstance().SendAuthorized(
        std::move(request), [key = Key(), rows, done = std::move(done)](const HttpResponse& response) {
            DatabaseResult result;
            // A 403 is final. A 401, 408 or 429 may pass on a later try, as may status 0 or a 5xx,
            // so those stay false.
            result.refused = response.status >= 400 && response.status < 500 && response.status != 401 &&
                             response.status != 408 && response.status != 429;
            auto parsed = JsonValue::Parse(response.body);
            if (response.status != 200 || !parsed) {
                result.error = response.status == 200 ? "malformed_answer" : RefusalCode(response, parsed);
            } else if (!rows) {
                // Null is a valid answer meaning that the node does not exist; a bare number,
                // string or array is malformed.
                result.ok = parsed->IsNull() || parsed->IsObject();
                result.error = result.ok ? "" : "malformed_answer";
                result.snapshot = {key, std::move(*parsed)};
            } else {
                const JsonValue* list = parsed->Find("rows");
                result.ok = list != nullptr && list->IsArray();
                result.error = result.ok ? "" : "malformed_answer";
                // The conditional yields an array of its own, which the loop keeps alive; it is
                // empty when the list is unusable. Rows keep the server's order.
                for (const JsonValue& row : result.ok ? list->AsArray() : JsonValue::Array{}) {
                    const JsonValue* uid = row.Find("uid");
                    // A row without a text uid has no key to be stored under, so it is skipped and
                    // the call still succeeds.
                    if (uid != nullptr && uid->IsString()) {
                        result.children.push_back({uid->AsString(), row});
                    }
                }
            }
            if (done) {
                done(result);
            }
        });
}

}  // namespace bumpfall
