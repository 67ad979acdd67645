#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ParticleEmitter.h"

namespace bumpfall {

// A particle effect at its object's position: a burst (and optionally a stream) simulated every
// frame in world space and drawn with all other effects in one batch. With hideWhenDone the
// object deactivates itself once the effect has played out, so pooled effects free themselves.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    explicit ParticleSystem(const ParticleDef& def, bool hideWhenDone = false);

    bool playOnEnable = true;
    bool hideWhenDone = false;

    // Emits from the object's current world position; a running effect starts over.
    void Play();
    void Stop();
    bool isPlaying() const { return emitter.IsAlive(); }

    const ParticleDef& def() const { return emitter.Def(); }
    void SetDef(const ParticleDef& d) { emitter.SetDef(d); }
    const ParticleEmitter& Emitter() const { return emitter; }

    static const std::vector<ParticleSystem*>& All();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    ParticleEmitter emitter{ParticleDef{}, NextSeed()};
    static std::uint32_t NextSeed();
};

}  // namespace bumpfall
