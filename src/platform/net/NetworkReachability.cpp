/*
 * Answers whether the device has a usable network by copying its interface list and testing the
 * entries. An override kept per engine is asked first, so the device is not queried while one is
 * set; without a current engine the device decides.
 */
#include "platform/net/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <vector>

#include "platform/core/Engine.h"

namespace bumpfall {

namespace {

// Set by tests and the test ad network, for the current engine.
struct ReachabilityOverride {
    // Three states: true and false both replace the device's answer, and an empty optional leaves
    // it to the device.
    std::optional<bool> forced;
};

std::vector<NetworkReachability::Interface> DeviceInterfaces() {
    std::vector<NetworkReachability::Interface> interfaces;
    ifaddrs* list = nullptr;
    // A failed call gives an empty list, which AnyReachable reports as not reachable.
    if (getifaddrs(&list) != 0) {
        return interfaces;
    }
    // getifaddrs lists an interface once per address (and once more for its link layer).
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An entry may come without an address, so the pointer is tested before its family is
        // read.
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        interfaces.push_back({
            .up = (entry->ifa_flags & IFF_UP) != 0,
            .running = (entry->ifa_flags & IFF_RUNNING) != 0,
            .loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0,
            .hasInternetAddress = family == AF_INET || family == AF_INET6,
        });
    }
    freeifaddrs(list);
    return interfaces;
}

}  // namespace

bool NetworkReachability::IsReachable() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        // The condition tests whether a value is set, not the value itself, so a forced false is
        // returned too.
        if (const std::optional<bool> forced = engine->Service<ReachabilityOverride>().forced) {
            return *forced;
        }
    }
    return AnyReachable(DeviceInterfaces());
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    Engine::Current().Service<ReachabilityOverride>().forced = reachable;
}

bool NetworkReachability::AnyReachable(std::span<const Interface> interfaces) {
    for (const Interface& candidate : interfaces) {
        // One entry must meet all four conditions. An interface that is up and running fails on
        // its link-layer entry and passes on its IPv4 one.
        if (candidate.up && candidate.running && !candidate.loopback && candidate.hasInternetAddress) {
            return true;
        }
    }
    return false;
}

}  // namespace bumpfall
