#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentHooks.h"
#include "platform/core/ComponentPtr.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace bumpfall {

class Engine;

// An object of the scene: a Transform, identity (name, tag, layer), activation, and components
// that it owns. Created through GameObject::Create or Engine::CreateGameObject; destroyed with
// Object::Destroy or with its scene.
class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // physics layer, 0..31

    // A new active root object in the current engine.
    static GameObject* Create(std::string name = "GameObject");
    // The first object active in the hierarchy with this name, or null.
    static GameObject* Find(std::string_view name);
    // The first object active in the hierarchy with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *owner; }
    Transform& transform() { return transformPart; }
    const Transform& transform() const { return transformPart; }

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInHierarchyFlag; }
    // Activates or deactivates the object; its subtree gets OnEnable/OnDisable as its
    // activeInHierarchy changes, and deactivation stops the subtree's routines.
    void SetActive(bool value);
    bool CompareTag(std::string_view value) const { return tag == value; }
    // True from the Destroy call until the object is gone.
    bool isDestroyPending() const { return destroyPending || beingDestroyed; }

    // Adds a component built from `args`; null (and an error logged) on an object being destroyed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first over this object and its descendants, in sibling order; inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    int componentCount() const { return static_cast<int>(components.size()); }
    Component& GetComponentAt(int index) const { return *components[static_cast<size_t>(index)]; }

    // Delivered by the physics layer to every awakened component of an active object.
    void SendCollisionEnter(const Collision& collision);
    void SendTriggerEnter(Collider& other);

private:
    friend class Engine;
    friend class Transform;

    GameObject(Engine& engine, std::string objectName);
    SmallObjectPool& componentPool() const;
    // This object or an ancestor awaits destruction at the end of the frame.
    bool InDoomedSubtree() const;
    bool Attach(ComponentPtr component, std::uint8_t hookBits, std::uint32_t typeOrder);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Engine* owner;
    Transform transformPart;
    std::vector<ComponentPtr> components;
    bool activeFlag = true;
    bool activeInHierarchyFlag = true;
    bool persistent = false;
    bool destroyPending = false;
    bool beingDestroyed = false;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    SmallObjectPool& pool = componentPool();
    void* memory = pool.Allocate(sizeof(T), alignof(T));
    T* raw = nullptr;
    try {
        raw = new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
        pool.Deallocate(memory, sizeof(T), alignof(T));
        throw;
    }
    return Attach(ComponentPtr(raw, ComponentDeleter{&pool, sizeof(T), alignof(T)}), HooksOf<T>(),
                  ComponentTypeOrder<T>())
               ? raw
               : nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* match = dynamic_cast<T*>(c.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (auto* match = dynamic_cast<T*>(c.get())) {
            out.push_back(match);
        }
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchyFlag) {
        return;
    }
    for (const auto& c : components) {
        if (auto* match = dynamic_cast<T*>(c.get())) {
            out.push_back(match);
        }
    }
    for (int i = 0; i < transformPart.childCount(); ++i) {
        transformPart.GetChild(i)->gameObject().CollectInChildren(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchyFlag) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (int i = 0; i < transformPart.childCount(); ++i) {
        if (T* found = transformPart.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transformPart; t; t = t->parent()) {
        const GameObject& object = t->gameObject();
        if (includeInactive || object.activeInHierarchyFlag) {
            if (T* found = object.GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace bumpfall
