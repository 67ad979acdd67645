/*
 * Describes the match's particle bursts and turns them into scene objects. Def holds the numbers
 * for each kind, and Build wraps them in a particle system, adding a self-hiding timer to the
 * kinds that play once. Elimination also gets two child systems, so its splash, smoke and flash
 * move and hide as one object. Activation comes last, after the object is complete.
 */
#include "looks/EffectLibrary.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "widgets/AutoTurnOffItSelf.h"

namespace bumpfall {

ParticleDef EffectLibrary::Def(Kind kind) {
    // Each case overrides only what it needs; the rest keeps the defaults of ParticleDef. Hit, for
    // one, leaves direction and spread alone, so changing those defaults changes this effect.
    ParticleDef d;
    switch (kind) {
        case Kind::Hit:
            d.burstCount = 14;
            d.lifetime = 0.45f;
            d.speed = 4.5f;
            d.drag = 4;
            d.gravity = Vector3(0, -2, 0);
            d.startSize = 0.16f;
            d.endSize = 0.04f;
            d.startColor = Color(1.0f, 0.95f, 0.55f, 1);
            d.endColor = Color(1.0f, 0.7f, 0.3f, 0);
            d.shape = ParticleShape::Star;
            break;
        case Kind::SpeedUp:
            d.burstCount = 22;
            d.lifetime = 0.5f;
            d.speed = 3.5f;
            d.spreadDegrees = 100;
            d.direction = Vector3::up;
            d.drag = 3;
            d.gravity = Vector3::zero;
            d.startSize = 0.2f;
            d.endSize = 0.02f;
            d.startColor = Color(0.55f, 0.95f, 1.0f, 1);
            d.endColor = Color(0.3f, 0.5f, 1.0f, 0);
            d.shape = ParticleShape::Glow;
            break;
        case Kind::Elimination:
            // A splash of cloud thrown up around the fall.
            d.burstCount = 26;
            d.lifetime = 0.9f;
            d.speed = 5;
            d.spreadDegrees = 70;
            d.direction = Vector3::up;
            d.drag = 3;
            d.gravity = Vector3(0, -3, 0);
            // Unlike the sparks, the puffs double in size while they fade, which reads as cloud
            // spreading out.
            d.startSize = 0.35f;
            d.endSize = 0.7f;
            d.spawnRadius = 0.4f;
            d.startColor = Color(0.92f, 0.96f, 1, 0.95f);
            d.endColor = Color(0.7f, 0.8f, 1, 0);
            d.shape = ParticleShape::Puff;
            d.spin = 1.5f;
            break;
        case Kind::Celebration:
            d.burstCount = 30;
            d.lifetime = 1.2f;
            d.speed = 5;
            d.spreadDegrees = 35;
            d.direction = Vector3::up;
            d.drag = 1.2f;
            d.gravity = Vector3(0, -6, 0);
            d.startSize = 0.13f;
            d.endSize = 0.1f;
            d.startColor = Color(1, 1, 1, 1);
            d.endColor = Color(1, 1, 1, 0.2f);
            d.randomHue = true;
            d.shape = ParticleShape::Confetti;
            d.spin = 10;
            break;
    }
    return d;
}

GameObject* EffectLibrary::Build(Kind kind, Transform* parent, bool active) {
    // Indexed by the numeric value of Kind, so the order must match the enum and a new kind needs
    // a name here.
    static const char* const names[] = {"HitEffect", "SpeedUpEffect", "EliminationEffect",
                                        "CelebrationEffect"};
    GameObject* object = GameObject::Create(names[static_cast<int>(kind)]);
    if (parent != nullptr) {
        object->transform().SetParent(parent, false);
    }
    const bool oneShot = kind == Kind::Elimination || kind == Kind::Celebration;
    const ParticleDef def = Def(kind);
    auto* system = object->AddComponent<ParticleSystem>(def);
    system->playOnEnable = oneShot;
    // The timer uses the main system's lifetime, 0.9 for Elimination. The child systems below are
    // set to 0.7 and 0.3 and fit inside it; one given a longer life would be cut off when the
    // parent hides.
    if (oneShot) {
        // Hidden once its longest-lived particles are gone, ready for the next showing.
        object->AddComponent<AutoTurnOffItSelf>()->timeAlive = def.lifetime;
    }
    if (kind == Kind::Elimination) {
        // A white puff of smoke under the splash.
        GameObject* puff = GameObject::Create("Puff");
        puff->transform().SetParent(&object->transform(), false);
        ParticleDef smoke;
        smoke.burstCount = 8;
        smoke.lifetime = 0.7f;
        smoke.speed = 2.5f;
        smoke.drag = 3;
        // Positive gravity makes the smoke drift upward while the splash falls back.
        smoke.gravity = Vector3(0, 0.5f, 0);
        smoke.startSize = 0.4f;
        smoke.endSize = 0.8f;
        smoke.spawnRadius = 0.3f;
        smoke.startColor = Color(1, 1, 1, 0.95f);
        smoke.endColor = Color(1, 1, 1, 0);
        smoke.shape = ParticleShape::Puff;
        smoke.spin = 1;
        puff->AddComponent<ParticleSystem>(smoke, false);

        // A soft flash: the "pop" of the fall.
        GameObject* flash = GameObject::Create("Flash");
        flash->transform().SetParent(&object->transform(), false);
        ParticleDef pop;
        // One particle with no speed, gravity, spawn offset or spin stays at the centre, and zero
        // jitter fixes its life at 0.3. The flash is therefore just a glow shrinking from 1.8 to
        // 0.3 as it fades.
        pop.burstCount = 1;
        pop.lifetime = 0.3f;
        pop.lifetimeJitter = 0;
        pop.speed = 0;
        pop.gravity = Vector3::zero;
        pop.spawnRadius = 0;
        pop.startSize = 1.8f;
        pop.endSize = 0.3f;
        pop.startColor = Color(1, 1, 1, 0.8f);
        pop.endColor = Color(0.8f, 0.9f, 1, 0);
        pop.shape = ParticleShape::Glow;
        pop.spin = 0;
        flash->AddComponent<ParticleSystem>(pop, false);
    }
    // The default leaves every kind inactive, Hit and SpeedUp included, so their caller passes
    // true or activates them later.
    object->SetActive(active);
    return object;
}

}  // namespace bumpfall
