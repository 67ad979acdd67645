#pragma once

#include <functional>
#include <string>

namespace bumpfall {

class GameObject;
class Transform;

// A named template of objects, built by code: Instantiate makes a new copy under a parent, with the
// local position, rotation and scale the builder gives it.
struct Prefab {
    std::string name;
    std::function<GameObject*(Transform& parent)> build;

    // The new object's root, or null for an empty template.
    GameObject* Instantiate(Transform& parent) const { return build ? build(parent) : nullptr; }
};

}  // namespace bumpfall
