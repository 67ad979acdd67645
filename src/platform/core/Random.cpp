/*
 * Generates repeatable pseudo-random numbers from four 32-bit words of state, and the static
 * Random calls use the current engine's source. Every result is built on NextUInt, so the same
 * seed gives the same results only if the calls come in the same order. Integer ranges and points
 * may reject draws, so one call can use up a varying number of them.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace bumpfall {

namespace {

std::uint32_t RotateLeft(std::uint32_t x, int k) {
    // k must be 1 to 31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}

// SplitMix64 spreads a small seed over the whole state (an all-zero state would stick at zero).
std::uint64_t SplitMix(std::uint64_t& x) {
    // Advances the caller's x, so successive calls give different words.
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void RandomSource::InitState(std::uint32_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x);
    const std::uint64_t b = SplitMix(x);
    state[0] = static_cast<std::uint32_t>(a);
    state[1] = static_cast<std::uint32_t>(a >> 32);
    state[2] = static_cast<std::uint32_t>(b);
    state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t RandomSource::NextUInt() {
    // This is the xoshiro128** step. The result comes from the state before it is updated, and t
    // must be saved before state[1] changes.
    const std::uint32_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 11);
    return result;
}

float RandomSource::value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

int RandomSource::Range(int min, int max) {
    // An empty or reversed range gives min and uses no draw.
    if (max <= min) {
        return min;
    }
    // Subtracted in 64 bits because the full int range would overflow int; its span, 4294967295,
    // still fits 32 bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-and-reject keeps every value equally likely (no modulo bias).
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    // The high half of the product is the offset from min and the low half decides rejection. For
    // a span of 6 the threshold is 2^32 mod 6 = 4, so low values 0 to 3 are redrawn. A draw of
    // 0xC0000000 gives 4.5 times 2^32, hence offset 4. The threshold is below span, so this test
    // usually avoids the division.
    if (low < span) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float RandomSource::Range(float min, float max) {
    // value() can be exactly 1, so max can be returned here, unlike in the integer version.
    return min + (max - min) * value();
}

Vector2 RandomSource::insideUnitCircle() {
    while (true) {
        // Braces evaluate left to right, so x is drawn before y. About 79 percent of the square's
        // points fall in the circle, and the rest are drawn again.
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 RandomSource::insideUnitSphere() {
    while (true) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 RandomSource::onUnitSphere() {
    while (true) {
        const Vector3 p = insideUnitSphere();
        // Points within 0.01 of the centre are redrawn, because a zero vector has no direction to
        // normalize.
        if (p.sqrMagnitude() > 1e-4f) {
            return p.normalized();
        }
    }
}

void Random::InitState(std::uint32_t seed) {
    Engine::Current().random().InitState(seed);
}
float Random::value() {
    return Engine::Current().random().value();
}
int Random::Range(int min, int max) {
    return Engine::Current().random().Range(min, max);
}
float Random::Range(float min, float max) {
    return Engine::Current().random().Range(min, max);
}
Vector2 Random::insideUnitCircle() {
    return Engine::Current().random().insideUnitCircle();
}
Vector3 Random::insideUnitSphere() {
    return Engine::Current().random().insideUnitSphere();
}
Vector3 Random::onUnitSphere() {
    return Engine::Current().random().onUnitSphere();
}

}  // namespace bumpfall
