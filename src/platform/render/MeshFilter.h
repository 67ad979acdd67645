#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace bumpfall {

// The mesh that the MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : sharedMesh(std::move(m)) {}

    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace bumpfall
