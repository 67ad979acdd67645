/*
 * Opens the database path and takes a non-blocking flock on it in the constructor, then gives the
 * lock up by closing the descriptor in the destructor.
 */
#include "DatabaseFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace bumpfall::server {

DatabaseFileLock::DatabaseFileLock(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno. A throwing constructor runs no destructor,
        // so the descriptor is closed here.
        const int error = errno;
        close(fd_);
        throw std::runtime_error(error == EWOULDBLOCK ? "another bumpfall-server is serving " + path
                                                      : "cannot lock " + path + ": " + std::strerror(error));
    }
}

DatabaseFileLock::~DatabaseFileLock() {
    close(fd_);
}

}  // namespace bumpfall::server
