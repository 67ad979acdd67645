#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bumpfall::server {

// Open connections, in all and per peer address.
class ConnectionTable {
public:
    enum class Admission { Admitted, AddressFull, ProcessFull };

    ConnectionTable(size_t maxConnections, size_t maxPerAddress, std::string uncappedAddress);

    // Counts the connection when it is admitted; an admitted one must be released once.
    Admission Admit(const std::string& address);
    void Release(const std::string& address);

private:
    size_t maxConnections_;
    size_t maxPerAddress_;
    std::string uncappedAddress_;
    std::mutex mutex_;
    size_t total_ = 0;
    std::unordered_map<std::string, size_t> perAddress_;
};

}  // namespace bumpfall::server
