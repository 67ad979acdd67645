#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;

// Builds one root object of the start-up scene's persistent set, at its own position and without a
// parent. The object's components keep themselves alive across scene loads.
using PersistentTemplate = std::function<GameObject*()>;

// Creates the objects that live for the whole run, in list order, when the start-up scene opens:
// the order is the order in which they depend on each other.
class SingletonLoaderScript : public Component {
public:
    std::vector<PersistentTemplate> listPersistentObject;

    void Awake() override;
};

}  // namespace bumpfall
