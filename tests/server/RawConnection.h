#pragma once

#include <chrono>
#include <string>

namespace bumpfall::server::test {

// A plain TCP connection to a loopback server, for bytes no well-behaved client would send.
class RawConnection {
public:
    // From `source` (any 127.x address), so that tests can pose as many clients. A small
    // `receiveBuffer` (bytes; 0 keeps the system's) makes a reader the server's writes outrun.
    RawConnection(int port, const std::string& source = "127.0.0.1", int receiveBuffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    // What arrives within `wait`, until the server closes (`Closed()` tells) or, when `answers` is
    // given, until that many whole answers are in. A wait of 0 only takes what is there.
    std::string Receive(std::chrono::milliseconds wait, int answers = 0);
    bool Closed() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

// How many answers `bytes` holds (status lines, interim ones left out).
int CountAnswers(const std::string& bytes);
// The status of the first final answer in `bytes`, or 0.
int FirstStatus(const std::string& bytes);

}  // namespace bumpfall::server::test
