#pragma once

#include <string>

namespace bumpfall::server {

// One line per request: time, client, method, path, status, size, duration, account. Never a
// header, a query or a body, so tokens and personal data stay out of it.
class AccessLog {
public:
    explicit AccessLog(const std::string& path);  // "-" is standard error
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Request(const std::string& client, const std::string& method, const std::string& path, int status,
                 size_t bytes, double milliseconds, const std::string& uid);
    // Server events: start, stop, failures.
    void Note(const std::string& text);

private:
    // One write() per line: lines from many threads never interleave, and no lock is held.
    void Write(std::string line);

    int fd_;
    bool owned_;
};

}  // namespace bumpfall::server
