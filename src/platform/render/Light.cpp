/*
 * Keeps the enabled lights in the order they were enabled, so that disabling the newest hands the
 * main role back to the one before.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/EngineLocal.h"

namespace bumpfall {
namespace {

std::vector<Light*>& Enabled() {
    static EngineLocal<std::vector<Light*>> lights;
    return lights.get();
}

}  // namespace

Light* Light::main() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

void Light::OnEnable() {
    Enabled().push_back(this);
}

void Light::OnDisable() {
    std::erase(Enabled(), this);
}

}  // namespace bumpfall
