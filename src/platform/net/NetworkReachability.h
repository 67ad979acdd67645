#pragma once

#include <optional>
#include <span>

namespace bumpfall {

// Whether the device has a network to reach, judged from its own interfaces: it never contacts a server.
class NetworkReachability {
public:
    // What the device reports about one network interface.
    struct Interface {
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasInternetAddress = false;  // an IPv4 or IPv6 address is assigned
    };

    // True when some interface other than loopback is up, running and has an address. Answers the
    // override instead while one is set.
    static bool IsReachable();

    // Replaces the device's answer (a test network setting); nullopt goes back to the device.
    static void SetOverride(std::optional<bool> reachable);

    static bool AnyReachable(std::span<const Interface> interfaces);
};

}  // namespace bumpfall
