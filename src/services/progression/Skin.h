#pragma once

#include <memory>

#include "platform/core/Prefab.h"
#include "platform/render/Material.h"

namespace bumpfall {

// An outfit: the two materials of the model and the templates of the four worn objects. Shared by
// reference: dressing a model with it copies nothing.
class Skin {
public:
    std::shared_ptr<Material> faceMat;
    std::shared_ptr<Material> skinMat;
    std::shared_ptr<const Prefab> nose;
    std::shared_ptr<const Prefab> hat;
    std::shared_ptr<const Prefab> scarf;
    std::shared_ptr<const Prefab> pet;

    Skin() = default;
    Skin(std::shared_ptr<Material> faceMat, std::shared_ptr<Material> skinMat,
         std::shared_ptr<const Prefab> nose, std::shared_ptr<const Prefab> hat,
         std::shared_ptr<const Prefab> scarf, std::shared_ptr<const Prefab> pet)
        : faceMat(std::move(faceMat)),
          skinMat(std::move(skinMat)),
          nose(std::move(nose)),
          hat(std::move(hat)),
          scarf(std::move(scarf)),
          pet(std::move(pet)) {}
};

}  // namespace bumpfall
