#pragma once

#include <string>

namespace bumpfall::server {

// Holds an exclusive lock on a database file for the life of the object, so that a second server
// process on the same SQLite file refuses to start instead of serving from grants the first one has
// since revoked. Independent of SQLite's own locks; released by the kernel when the process dies.
class DatabaseFileLock {
public:
    // Creates the file if it is missing; throws if another process holds the lock.
    explicit DatabaseFileLock(const std::string& path);
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace bumpfall::server
