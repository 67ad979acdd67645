/*
 * Lists renderers while they are enabled and hands out materials of their own on demand.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace bumpfall {
namespace {

std::vector<MeshRenderer*>& Enabled() {
    static EngineLocal<std::vector<MeshRenderer*>> renderers;
    return renderers.get();
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Enabled();
}

void MeshRenderer::Awake() {
    meshFilter = GetComponent<MeshFilter>();
}

void MeshRenderer::OnEnable() {
    // Looks again in case the filter was added after Awake.
    if (meshFilter == nullptr) {
        meshFilter = GetComponent<MeshFilter>();
    }
    Enabled().push_back(this);
}

void MeshRenderer::OnDisable() {
    std::erase(Enabled(), this);
}

Material& MeshRenderer::material() {
    // Also true once sharedMaterial has been pointed elsewhere, which makes a fresh copy. The copy
    // replaces sharedMaterial, so repeated calls return the same one.
    if (!ownMaterial || ownMaterial != sharedMaterial) {
        ownMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
        sharedMaterial = ownMaterial;
    }
    return *ownMaterial;
}

}  // namespace bumpfall
