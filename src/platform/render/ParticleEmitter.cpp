/*
 * Simulates one effect's particles on the CPU. SetDef reserves the pool, whose capacity Emit then
 * treats as its limit; Play sets the origin and emits the burst, and Update feeds the continuous
 * stream, then ages and moves what is alive. SizeOf and ColorOf derive the look from a particle's
 * age without changing it.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bumpfall {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const Color kConfettiColors[] = {{1.0f, 0.35f, 0.45f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 1.0f, 1},
                                 {0.5f, 0.9f, 0.4f, 1},   {0.8f, 0.5f, 1.0f, 1}, {1.0f, 0.6f, 0.2f, 1}};

// Any unit vector perpendicular to v.
Vector3 Perpendicular(const Vector3& v) {
    Vector3 other = std::abs(v.y) < 0.9f ? Vector3::up : Vector3::right;
    return Vector3::Cross(v, other).normalized();
}

}  // namespace

// Xorshift never leaves zero, so a zero seed becomes 1.
ParticleEmitter::ParticleEmitter(ParticleDef d, std::uint32_t seed) : state(seed == 0 ? 1 : seed) {
    SetDef(d);
}

void ParticleEmitter::SetDef(const ParticleDef& d) {
    def = d;
    // Room for bursts replayed before the last ones died out, so that a busy match never grows the pool.
    constexpr int kOverlappingBursts = 16;
    const auto stream = static_cast<std::size_t>(std::ceil(def.emissionRate * def.lifetime));
    // A burst of 20 with a rate of 30 and a lifetime of 0.5 reserves 20 * 16 + 15 = 335. A smaller
    // definition set later doesn't shrink the pool.
    particles.reserve(static_cast<std::size_t>(std::max(0, def.burstCount)) * kOverlappingBursts + stream);
}

float ParticleEmitter::Random01() {
    // xorshift32: the effects keep their own stream so that they never shift the game's random draws.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// Particles still alive from an earlier call carry on; only the stream starts afresh.
void ParticleEmitter::Play(const Vector3& at) {
    origin = at;
    streamTime = 0;
    emissionDebt = 0;
    emitting = def.emissionRate > 0;
    Emit(def.burstCount);
}

void ParticleEmitter::Clear() {
    particles.clear();
    emitting = false;
}

void ParticleEmitter::Emit(int count) {
    Vector3 axis = def.direction.sqrMagnitude() > 0 ? def.direction.normalized() : Vector3::up;
    Vector3 side = Perpendicular(axis);
    Vector3 other = Vector3::Cross(axis, side);
    float maxAngle = std::clamp(def.spreadDegrees, 0.0f, 180.0f) * kPi / 180;
    for (int i = 0; i < count; ++i) {
        // A pool full of live particles takes no more: a crowded fight never grows it mid-match.
        if (particles.size() == particles.capacity() && !particles.empty()) {
            break;
        }
        // Uniform over the spherical cap of the spread.
        float cosAngle = 1 - Random01() * (1 - std::cos(maxAngle));
        // Drawing the cosine evenly, not the angle, avoids crowding round the axis. A spread of 60
        // degrees draws between 0.5 and 1. The max guards the root against rounding.
        float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
        float turn = Random01() * 2 * kPi;
        Vector3 dir = axis * cosAngle + (side * std::cos(turn) + other * std::sin(turn)) * sinAngle;
        Particle p;
        p.position = origin + dir * (def.spawnRadius * Random01());
        // Jitter only slows: speed 4 with jitter 0.25 gives 3 to 4.
        p.velocity = dir * (def.speed * (1 - def.speedJitter * Random01()));
        // The floor keeps SizeOf and ColorOf from dividing by zero.
        p.lifetime = std::max(0.01f, def.lifetime * (1 - def.lifetimeJitter * Random01()));
        p.rotation = Random01() * 2 * kPi;
        p.spin = def.spin * (Random01() < 0.5f ? -1.0f : 1.0f) * (0.5f + Random01());
        if (def.randomHue) {
            p.tint = kConfettiColors[static_cast<int>(Random01() * 6) % 6];
        }
        particles.push_back(p);
    }
}

void ParticleEmitter::Update(float deltaTime) {
    if (deltaTime <= 0) {
        return;
    }
    if (emitting) {
        streamTime += deltaTime;
        // Carries fractions between frames: at 1.5 particles a step, the first emits 1 and the
        // next 2.
        emissionDebt += def.emissionRate * deltaTime;
        auto count = static_cast<int>(emissionDebt);
        emissionDebt -= static_cast<float>(count);
        Emit(count);
        // A duration of 0 streams until Clear.
        if (def.duration > 0 && streamTime >= def.duration) {
            emitting = false;
        }
    }
    // Strong drag on a long step stops a particle instead of reversing it.
    float keep = std::max(0.0f, 1 - def.drag * deltaTime);
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so order is not kept; i stays put because that one
            // has yet to be updated.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + def.gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        p.rotation += p.spin * deltaTime;
        ++i;
    }
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return def.startSize + (def.endSize - def.startSize) * t;
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return Color::Lerp(def.startColor, def.endColor, t) * p.tint;
}

}  // namespace bumpfall
