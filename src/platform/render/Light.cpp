#include "platform/render/Light.h"

#include <algorithm>

namespace bumpfall {
namespace {

std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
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
