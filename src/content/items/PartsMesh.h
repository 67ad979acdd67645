#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace bumpfall {

// Builds one mesh from coloured primitives, so that a whole item is a single draw with one material
// (the colours travel as vertex colours).
class PartsMesh {
public:
    // Places a fresh primitive at `position` with Euler angles in degrees and a scale.
    PartsMesh& Add(std::shared_ptr<Mesh> part, const Color& color, const Vector3& position,
                   const Vector3& euler = Vector3::zero, const Vector3& scale = Vector3::one);
    std::shared_ptr<Mesh> Build() { return mesh; }

private:
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

}  // namespace bumpfall
