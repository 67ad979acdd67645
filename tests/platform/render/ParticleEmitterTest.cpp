/*
 * Runs particle emitters by hand, with no engine, and follows their particles from the start to
 * the last one's end. Play emits the burst at once, Update moves time on, and a stream keeps
 * adding particles until its duration ends or Stop is called. An emitter can stop emitting and
 * still be alive while particles remain.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleEmitter.h"

namespace bumpfall {
namespace {

TEST(ParticleEmitterTest, BurstLivesOutItsLifetimeAndThenEnds) {
    ParticleDef def;
    def.burstCount = 24;
    def.lifetime = 0.5f;
    ParticleEmitter emitter(def);
    emitter.Play(Vector3(1, 2, 3));
    EXPECT_EQ(emitter.Particles().size(), 24u);
    EXPECT_TRUE(emitter.IsAlive());
    for (int i = 0; i < 24; ++i) {
        emitter.Update(0.02f);  // 0.48 s: the longest possible life has not run out
    }
    EXPECT_TRUE(emitter.IsAlive());
    // Brings the total to 0.48 + 0.03 = 0.51 s, just past the lifetime of 0.5 s, so every particle
    // must be gone.
    emitter.Update(0.03f);
    EXPECT_FALSE(emitter.IsAlive());
    EXPECT_TRUE(emitter.Particles().empty());
}

TEST(ParticleEmitterTest, StreamEmitsAtItsRateUntilItsDurationRunsOut) {
    ParticleDef def;
    def.burstCount = 0;
    def.emissionRate = 100;
    def.duration = 0.5f;
    def.lifetime = 10;
    ParticleEmitter emitter(def);
    emitter.Play(Vector3::zero);
    // Fifty steps make 1 s, twice the duration. Emission covers only the first half, 100 * 0.5 =
    // 50 particles, and the lifetime of 10 s keeps any from ending before the count.
    for (int i = 0; i < 50; ++i) {
        emitter.Update(0.02f);
    }
    EXPECT_FALSE(emitter.IsEmitting());
    EXPECT_NEAR(static_cast<double>(emitter.Particles().size()), 50.0, 2.0);
    EXPECT_TRUE(emitter.IsAlive());
}

TEST(ParticleEmitterTest, StopEndsTheStreamButLetsParticlesFinish) {
    ParticleDef def;
    def.burstCount = 5;
    def.emissionRate = 30;
    ParticleEmitter emitter(def);
    emitter.Play(Vector3::zero);
    emitter.Stop();
    EXPECT_FALSE(emitter.IsEmitting());
    EXPECT_TRUE(emitter.IsAlive());
    // One long step is enough to end the whole burst, because Stop leaves nothing that could add
    // new particles.
    emitter.Update(def.lifetime + 0.01f);
    EXPECT_FALSE(emitter.IsAlive());
}

TEST(ParticleEmitterTest, ColourAndSizeRunFromStartToEnd) {
    ParticleDef def;
    def.burstCount = 1;
    // Without jitter the particle lives exactly 1 s, so after 0.5 s it is halfway and every
    // changing value must be 0.5.
    def.lifetimeJitter = 0;
    def.lifetime = 1;
    def.startSize = 1;
    def.endSize = 0;
    def.startColor = Color(1, 0, 0, 1);
    def.endColor = Color(0, 0, 1, 0);
    ParticleEmitter emitter(def);
    emitter.Play(Vector3::zero);
    emitter.Update(0.5f);
    ASSERT_EQ(emitter.Particles().size(), 1u);
    const Particle& p = emitter.Particles()[0];
    EXPECT_NEAR(emitter.SizeOf(p), 0.5f, 1e-5f);
    Color c = emitter.ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace bumpfall
