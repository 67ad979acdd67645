/*
 * Merges coloured primitives into one mesh, painting each part before it is transformed and
 * appended, because the shared material cannot tell the parts apart.
 */
#include "items/PartsMesh.h"

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"

namespace bumpfall {

namespace {

// Clamps before the cast, so no value can wrap, and rounds to nearest: 0.5 becomes 127.5 + 0.5 =
// 128.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(value <= 0 ? 0 : value >= 1 ? 255 : value * 255 + 0.5f);
}

}  // namespace

PartsMesh& PartsMesh::Add(std::shared_ptr<Mesh> part, const Color& color, const Vector3& position,
                          const Vector3& euler, const Vector3& scale) {
    // Recolours the passed mesh itself, so a part that is used elsewhere would change there too.
    part->SetColor(Channel(color.r), Channel(color.g), Channel(color.b));
    mesh->Append(*part, Matrix4x4::TRS(position, Quaternion::Euler(euler), scale));
    return *this;
}

}  // namespace bumpfall
