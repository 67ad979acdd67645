/*
 * Checks the rule that decides from a list of network interfaces whether the internet can be
 * reached, and the override that takes the place of the device's answer. The rule is tested on
 * hand-made lists, so its outcome does not depend on the machine running it.
 */
#include "platform/net/NetworkReachability.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

using Interface = NetworkReachability::Interface;

TEST(NetworkReachabilityTest, OnlyALiveNonLoopbackInterfaceWithAnAddressCounts) {
    // The one interface here that meets all four conditions; each of the others fails at least
    // one.
    const Interface wifi{.up = true, .running = true, .loopback = false, .hasInternetAddress = true};
    const Interface loopback{.up = true, .running = true, .loopback = true, .hasInternetAddress = true};
    // Switched on but without a live link, which is why up and running are separate conditions.
    const Interface cableOut{.up = true, .running = false, .loopback = false, .hasInternetAddress = true};
    const Interface switchedOff{.up = false, .running = false, .loopback = false, .hasInternetAddress = true};
    const Interface linkLayerOnly{
        .up = true, .running = true, .loopback = false, .hasInternetAddress = false};
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        bool expected;
    };
    // The last list mixes one usable interface with two that don't count: one is enough, and the
    // others don't spoil it.
    const Case cases[] = {
        {"none", {}, false},
        {"loopback only", {loopback}, false},
        {"not running", {loopback, cableOut}, false},
        {"down", {switchedOff}, false},
        {"no address yet", {linkLayerOnly}, false},
        {"wifi", {loopback, linkLayerOnly, wifi}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkReachability::AnyReachable(c.interfaces), c.expected) << c.name;
    }
}

TEST(NetworkReachabilityTest, OverrideReplacesTheDeviceAnswer) {
    Engine engine;
    // Both values are tried, so whatever the device would answer, one of them contradicts it.
    NetworkReachability::SetOverride(false);
    EXPECT_FALSE(NetworkReachability::IsReachable());
    NetworkReachability::SetOverride(true);
    EXPECT_TRUE(NetworkReachability::IsReachable());
    // Clears the override, which is static and would otherwise stay set for later tests.
    NetworkReachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace bumpfall
