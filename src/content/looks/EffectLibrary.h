#pragma once

#include "platform/render/ParticleEmitter.h"

namespace bumpfall {

class GameObject;
class Transform;

// The match's particle effects. Each Build makes an effect object under parent (inactive when
// asked), ready to be shown at a position; the one-shot ones hide themselves when done.
class EffectLibrary {
public:
    enum class Kind {
        Hit,          // a bounce between fighters or off a bumper: a pop of stars
        SpeedUp,      // the end of a dash: a ring of bright sparks
        Elimination,  // a fall out of the arena: a splash of cloud, no confetti (a fall is not a cheer)
        Celebration,  // the scorer's cheer: confetti thrown up
    };

    static ParticleDef Def(Kind kind);
    // Hit and speed-up effects stay active and replay on Play; the others play when activated
    // and deactivate themselves when done.
    static GameObject* Build(Kind kind, Transform* parent, bool active = false);
};

}  // namespace bumpfall
