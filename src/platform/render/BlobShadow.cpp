/*
 * Keeps the list of enabled shadows that All() exposes; OnEnable appends the component and
 * OnDisable erases it, so the list holds no disabled ones.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"

namespace bumpfall {
namespace {

std::vector<BlobShadow*>& Enabled() {
    static EngineLocal<std::vector<BlobShadow*>> shadows;
    return shadows.get();
}

}  // namespace

const std::vector<BlobShadow*>& BlobShadow::All() {
    return Enabled();
}

void BlobShadow::OnEnable() {
    Enabled().push_back(this);
}

void BlobShadow::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace bumpfall
