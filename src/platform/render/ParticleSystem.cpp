/*
 * Ties a particle emitter to a component's life: enabling lists the system and may play it, Update
 * advances it, and disabling unlists it and drops its particles. The list behind All() holds raw
 * pointers, so a system has to pass through OnDisable before it is destroyed.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace bumpfall {
namespace {

std::vector<ParticleSystem*>& Enabled() {
    static EngineLocal<std::vector<ParticleSystem*>> systems;
    return systems.get();
}

// Room in the enabled list for every system made, so that enabling one never allocates.
void ReserveEnabledSlot() {
    static EngineLocal<std::size_t> made{0};
    // With a capacity of exactly what was reserved, the first system reserves 2 slots, the second
    // fits and the third reserves 6.
    if (Enabled().capacity() < ++made.get()) {
        Enabled().reserve(2 * made.value());
    }
}

}  // namespace

ParticleSystem::ParticleSystem() {
    ReserveEnabledSlot();
}

ParticleSystem::ParticleSystem(const ParticleDef& def, bool hide)
    : hideWhenDone(hide), emitter(def, NextSeed()) {
    ReserveEnabledSlot();
}

std::uint32_t ParticleSystem::NextSeed() {
    static EngineLocal<std::uint32_t> counter{0x9e3779b9u};
    std::uint32_t& next = counter.get();
    next = next * 1664525u + 1013904223u;
    return next;
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return Enabled();
}

void ParticleSystem::Play() {
    emitter.Play(transform().position());
}

void ParticleSystem::Stop() {
    emitter.Stop();
}

void ParticleSystem::OnEnable() {
    Enabled().push_back(this);
    if (playOnEnable) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    std::erase(Enabled(), this);
    emitter.Clear();
}

void ParticleSystem::Update() {
    bool wasAlive = emitter.IsAlive();
    emitter.Update(Time::deltaTime());
    // wasAlive limits this to the update in which the effect ends, so an object whose effect has
    // not started stays active.
    if (hideWhenDone && wasAlive && !emitter.IsAlive()) {
        gameObject().SetActive(false);
    }
}

}  // namespace bumpfall
