#include "AccessLog.h"

#include <chrono>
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
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return out;
}

}  // namespace

AccessLog::AccessLog(const std::string& path)
    : file_(path == "-" ? stderr : std::fopen(path.c_str(), "a")), owned_(path != "-") {
    if (!file_) {
        throw std::runtime_error("cannot open access log " + path);
    }
}

AccessLog::~AccessLog() {
    if (owned_) {
        std::fclose(file_);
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

void AccessLog::Write(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace bumpfall::server
