/*
 * Looks up scene objects, switches them on and off, takes in new components and passes physics
 * events to them. The searches scan the current engine's objects one by one and skip inactive or
 * doomed ones, so their cost grows with the scene. Attach first takes ownership of a component and
 * only then tells the engine about it.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace bumpfall {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), owner(&engine), transformPart(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Current().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& g : Engine::Current().objects) {
        if (g->activeInHierarchyFlag && !g->isDestroyPending() && g->name == name) {
            return g.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& g : Engine::Current().objects) {
        if (g->activeInHierarchyFlag && !g->isDestroyPending() && g->tag == tag) {
            return g.get();
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool value) {
    // Compares the object's own flag, not its state in the hierarchy, so a change made under an
    // inactive parent is still recorded.
    if (activeFlag == value) {
        return;
    }
    activeFlag = value;
    owner->RefreshActivation(*this);
}

SmallObjectPool& GameObject::componentPool() const {
    return owner->smallObjectPool();
}

bool GameObject::InDoomedSubtree() const {
    for (const Transform* t = &transformPart; t; t = t->parent()) {
        if (t->gameObject().isDestroyPending()) {
            return true;
        }
    }
    return false;
}

bool GameObject::Attach(ComponentPtr component, std::uint8_t hookBits, std::uint32_t typeOrder) {
    // On refusal the component is still owned by the parameter, so returning frees it and
    // AddComponent gives null.
    if (!owner->CanAttachTo(*this)) {
        Log::Error("AddComponent: '" + name + "' is being destroyed");
        return false;
    }
    Component& c = *component;
    // Filled in before OnAttached, because FrameDispatch groups a component by typeOrder and picks
    // its lists by hooks.
    c.owner = this;
    c.hooks = hookBits;
    c.typeOrder = typeOrder;
    c.destroyRequested = InDoomedSubtree();  // goes with its object
    components.push_back(std::move(component));
    owner->OnAttached(c);
    return true;
}

void GameObject::SendCollisionEnter(const Collision& collision) {
    // The size and the active flag are read again each turn: a handler may add components, which
    // can reallocate the vector, or deactivate the object, which ends the delivery.
    for (size_t i = 0; i < components.size() && activeInHierarchyFlag; ++i) {
        Component& c = *components[i];
        if (c.awakened && !c.destroyRequested) {
            c.OnCollisionEnter(collision);
        }
    }
}

void GameObject::SendTriggerEnter(Collider& other) {
    for (size_t i = 0; i < components.size() && activeInHierarchyFlag; ++i) {
        Component& c = *components[i];
        if (c.awakened && !c.destroyRequested) {
            c.OnTriggerEnter(other);
        }
    }
}

}  // namespace bumpfall
