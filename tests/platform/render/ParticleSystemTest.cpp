/*
 * Tests the particle component inside a running engine: when it plays, when it hides its object
 * and when it is listed for drawing. Enabling the object starts the effect unless playOnEnable is
 * off, and stepping the engine moves it on.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace bumpfall {
namespace {

ParticleDef ShortBurst() {
    ParticleDef def;
    def.burstCount = 8;
    def.lifetime = 0.3f;
    return def;
}

TEST(ParticleSystemTest, OneShotEffectHidesItsObjectOnceItHasPlayed) {
    Engine engine;
    GameObject* effect = GameObject::Create("effect");
    auto* system = effect->AddComponent<ParticleSystem>(ShortBurst(), true);
    engine.StepFrame(0.02f);
    EXPECT_TRUE(system->isPlaying());
    // The lifetime of 0.3 s takes 15 steps of 0.02 s. The limit of 20 leaves some room and still
    // ends the loop if the object never hides.
    for (int i = 0; i < 20 && effect->activeSelf(); ++i) {
        engine.StepFrame(0.02f);
    }
    EXPECT_FALSE(effect->activeSelf());
    // Shown again (as an effect pool does), it plays from where it now stands.
    effect->transform().SetPosition({5, 1, 2});
    effect->SetActive(true);
    EXPECT_TRUE(system->isPlaying());
    // The burst exists as soon as the object is active, with no step in between. Particles left at
    // the old place, the origin, would be about 5.5 away.
    for (const Particle& p : system->Emitter().Particles()) {
        EXPECT_LT(Vector3::Distance(p.position, {5, 1, 2}), 0.5f);
    }
}

TEST(ParticleSystemTest, ReplayableEffectStaysActiveAndIsDrawnOnlyWhileEnabled) {
    Engine engine;
    GameObject* effect = nullptr;
    ParticleSystem* system = nullptr;
    {
        ConstructionScope building;  // as scene builders do: fields are set before OnEnable
        effect = GameObject::Create("hit");
        system = effect->AddComponent<ParticleSystem>(ShortBurst(), false);
        system->playOnEnable = false;
    }
    EXPECT_FALSE(system->isPlaying());
    system->Play();
    // Steps 0.6 s, twice the lifetime, so the burst is certainly over.
    for (int i = 0; i < 30; ++i) {
        engine.StepFrame(0.02f);
    }
    EXPECT_FALSE(system->isPlaying());
    EXPECT_TRUE(effect->activeSelf());
    // A system that has finished playing is still listed; it leaves the list when its object is
    // deactivated.
    EXPECT_EQ(ParticleSystem::All().size(), 1u);
    effect->SetActive(false);
    EXPECT_TRUE(ParticleSystem::All().empty());
}

}  // namespace
}  // namespace bumpfall
