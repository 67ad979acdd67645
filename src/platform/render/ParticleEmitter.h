#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

enum class ParticleShape { Glow = 0, Star = 1, Puff = 2, Confetti = 3 };

// What one burst (or stream) of particles looks like. Times in seconds, sizes in world units
// (half width of a particle), speeds in world units per second.
struct ParticleDef {
    int burstCount = 16;     // particles emitted at once by Play
    float emissionRate = 0;  // further particles per second while playing (0: a single burst)
    float duration = 0;      // seconds the stream lasts; 0 with a rate: until Stop
    float lifetime = 0.7f;
    float lifetimeJitter = 0.3f;  // share of the lifetime taken off at random
    float speed = 3;
    float speedJitter = 0.5f;   // share of the speed taken off at random
    float spreadDegrees = 180;  // cone around the direction; 180 sends particles every way
    Vector3 direction = Vector3::up;
    Vector3 gravity{0, -6, 0};
    float drag = 1.5f;  // share of the velocity lost per second
    float startSize = 0.15f;
    float endSize = 0.05f;
    float spawnRadius = 0.1f;  // particles start within this distance of the origin
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool randomHue = false;  // confetti: each particle gets one of a few bright colours
    ParticleShape shape = ParticleShape::Glow;
    float spin = 4;  // radians per second, random sign
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float rotation = 0;
    float spin = 0;
    Color tint{1, 1, 1, 1};
};

// A pool of particles simulated on the CPU, sized by its definition for several overlapping bursts;
// emission never allocates, and a full pool skips new particles. Dead particles are swapped out.
class ParticleEmitter {
public:
    explicit ParticleEmitter(ParticleDef def = {}, std::uint32_t seed = 1);

    const ParticleDef& Def() const { return def; }
    void SetDef(const ParticleDef& d);
    // Emits the burst at origin (world space) and starts the stream, if any.
    void Play(const Vector3& origin);
    // Ends emission; live particles finish their lives.
    void Stop() { emitting = false; }
    void Update(float deltaTime);
    // True while emitting or while any particle lives.
    bool IsAlive() const { return emitting || !particles.empty(); }
    bool IsEmitting() const { return emitting; }
    void Clear();

    const std::vector<Particle>& Particles() const { return particles; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

private:
    void Emit(int count);
    float Random01();

    ParticleDef def;
    std::vector<Particle> particles;
    Vector3 origin;
    bool emitting = false;
    float streamTime = 0;
    float emissionDebt = 0;
    std::uint32_t state;
};

}  // namespace bumpfall
