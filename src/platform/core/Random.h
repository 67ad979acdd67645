#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

// A seedable source of pseudo-random numbers (xoshiro128**). The same seed gives the same
// sequence on every platform and compiler: no std:: distributions are involved.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);
    std::uint32_t NextUInt();
    // In [0, 1], both ends included.
    float value();
    // In [min, max): the upper bound is excluded. Returns min when max <= min.
    int Range(int min, int max);
    // In [min, max], both ends included.
    float Range(float min, float max);
    // A point in the disc of radius 1, uniformly.
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();

private:
    std::uint32_t state[4] = {};
};

// The current engine's random source: the one the game draws from.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();
    static int Range(int min, int max);
    static float Range(float min, float max);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

}  // namespace bumpfall
