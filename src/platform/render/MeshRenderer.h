#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace bumpfall {

class MeshFilter;

// Draws its object's MeshFilter mesh with a material, while enabled on an active object.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) : sharedMaterial(std::move(material)) {}

    // Shared with every renderer that uses it: changing it changes them all.
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: a copy of the shared one made on first use, so that changes
    // stay on this renderer.
    Material& material();

    // Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    MeshFilter* filter() const { return meshFilter; }

private:
    MeshFilter* meshFilter = nullptr;
    std::shared_ptr<Material> ownMaterial;
};

}  // namespace bumpfall
