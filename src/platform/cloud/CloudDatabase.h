#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/DataSnapshot.h"

namespace bumpfall {

// The outcome of a database call: ok with the node read or written, or the refusal code
// ("permission_denied", "invalid_value", ...) or "network" when there was no usable answer.
struct DatabaseResult {
    bool ok = false;
    std::string error;
    // The server turned the call down for good (a bad value, no permission): sending it again
    // would get the same answer. False for no answer, an unusable one, a limit or a server fault.
    bool refused = false;
    DataSnapshot snapshot;               // the node; a null value when it does not exist
    std::vector<DataSnapshot> children;  // the rows of an ordered query, best first
};

// A path in the cloud realtime database ("userdata/<uid>"). Calls go out with the signed-in
// session; completions run on the main thread.
class DatabaseReference {
public:
    using Done = std::function<void(const DatabaseResult&)>;

    DatabaseReference() = default;
    explicit DatabaseReference(std::string path) : path(std::move(path)) {}

    DatabaseReference Child(const std::string& key) const;
    const std::string& Path() const { return path; }
    std::string Key() const;

    void GetValue(Done done) const;
    // Replaces the node whole.
    void SetValue(const JsonValue& value, Done done) const;
    // Writes only the given children.
    void UpdateChildren(const JsonValue& children, Done done) const;
    // The `limit` children with the highest `orderBy`, best first.
    void OrderByLast(const std::string& orderBy, int limit, Done done) const;

private:
    void Send(const std::string& method, const std::string& url, std::string body, bool rows,
              Done done) const;

    std::string path;
};

}  // namespace bumpfall
