/*
 * Turns the model each frame by speed times the frame time, so the rate doesn't depend on the
 * frame rate.
 */
#include "inventory/ModelRotateItSelf.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace bumpfall {

void ModelRotateItSelf::Update() {
    Transform& trf = transform();
    trf.SetLocalRotation(trf.localRotation() * Quaternion::Euler(direction * (speed * Time::deltaTime())));
}

}  // namespace bumpfall
