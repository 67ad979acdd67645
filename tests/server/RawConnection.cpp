/*
 * A blocking TCP client for tests that need control over the exact bytes sent. The constructor
 * binds a chosen loopback source and connects, Send pushes bytes out, and Receive gathers answers
 * until a deadline, a close or a wanted count. The parsing helpers find status lines in the raw
 * text and skip interim answers.
 */
#include "server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace bumpfall::server::test {

RawConnection::RawConnection(int port, const std::string& source, int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The port in `local` stays 0, so the system picks a free one.
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Set before connecting, since TCP settles its window scaling during the handshake.
    if (receiveBuffer > 0) {
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        // After a failure the descriptor is -1: Connected and Send return false, and Receive
        // returns an empty string.
        close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool RawConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the whole test program. A call may take only part of the bytes, hence the
        // loop.
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
}

namespace {

// Offsets of the final (not 1xx) status lines in `bytes`.
std::vector<size_t> FinalStatusLines(const std::string& bytes) {
    std::vector<size_t> found;
    for (size_t at = bytes.find("HTTP/1."); at != std::string::npos; at = bytes.find("HTTP/1.", at + 1)) {
        // In "HTTP/1.1 200" the status starts at offset 9 and ends at 12, so a line cut off before
        // that is not counted yet.
        if (bytes.size() >= at + 12 && bytes[at + 9] != '1') {
            found.push_back(at);
        }
    }
    return found;
}

// Final answers whose head and Content-Length body have all arrived.
int WholeAnswers(const std::string& bytes) {
    int whole = 0;
    for (const size_t at : FinalStatusLines(bytes)) {
        const size_t headEnd = bytes.find("\r\n\r\n", at);
        const size_t length = bytes.find("Content-Length: ", at);
        // A Content-Length found beyond `headEnd` belongs to a later answer. The 16 skips
        // "Content-Length: " and the 4 skips the blank line.
        if (headEnd == std::string::npos || length == std::string::npos || length > headEnd ||
            bytes.size() < headEnd + 4 + std::strtoul(bytes.c_str() + length + 16, nullptr, 10)) {
            break;
        }
        ++whole;
    }
    return whole;
}

}  // namespace

std::string RawConnection::Receive(std::chrono::milliseconds wait, int answers) {
    std::string received;
    // One deadline for the whole call, so a server that trickles bytes cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (fd_ >= 0 && !closed_ && (answers == 0 || WholeAnswers(received) < answers)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd_, POLLIN, 0};
        // Clamped at 0, because poll takes a negative timeout as waiting without end.
        if (poll(&ready, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) {
            break;
        }
        char chunk[4096];
        const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        // Zero is an orderly close and a negative value an error; both mark the connection closed,
        // and what arrived before is still returned.
        if (n <= 0) {
            closed_ = true;
            break;
        }
        received.append(chunk, static_cast<size_t>(n));
    }
    return received;
}

int CountAnswers(const std::string& bytes) {
    return static_cast<int>(FinalStatusLines(bytes).size());
}

int FirstStatus(const std::string& bytes) {
    const auto lines = FinalStatusLines(bytes);
    return lines.empty() ? 0 : std::atoi(bytes.c_str() + lines.front() + 9);
}

}  // namespace bumpfall::server::test
