/*
 * Builds each log line as one string, stamped with UTC time, and passes it to a single write() on
 * a descriptor held for the object's life.
 */
#include "AccessLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace bumpfall::server {
namespace {

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Paths arrive URL-decoded: control characters would let a client forge log lines.
std::string Printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        // Bytes of 0x80 and above, such as those of UTF-8 letters, pass unchanged; without the
        // cast a signed char would make them negative and so below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return out;
}

}  // namespace

// O_APPEND puts each write at the file's current end, and an existing log is continued, not
// truncated. Mode 0640 counts only when the file is created.
AccessLog::AccessLog(const std::string& path)
    : fd_(path == "-" ? STDERR_FILENO : open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640)),
      owned_(path != "-") {
    if (fd_ < 0) {
        throw std::runtime_error("cannot open access log " + path);
    }
}

AccessLog::~AccessLog() {
    // Standard error belongs to the process, so it stays open.
    if (owned_) {
        close(fd_);
    }
}

void AccessLog::Request(const std::string& client, const std::string& method, const std::string& path,
                        int status, size_t bytes, double milliseconds, const std::string& uid) {
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.2fms", milliseconds);
    Write(UtcNow() + " " + client + " " + method + " " + Printable(path) + " " + std::to_string(status) +
          " " + std::to_string(bytes) + "B " + timing + " uid=" + (uid.empty() ? "-" : uid));
}

void AccessLog::Note(const std::string& text) {
    Write(UtcNow() + " bumpfall-server: " + text);
}

void AccessLog::Write(std::string line) {
    line.push_back('\n');
    // A log line that cannot be written is dropped: serving goes on.
    [[maybe_unused]] const ssize_t written = write(fd_, line.data(), line.size());
}

}  // namespace bumpfall::server
