#pragma once

namespace bumpfall {

class GameObject;
class Component;

// Common base of GameObject and Component. It carries the engine's object operations so that
// component code can call them unqualified, as in Destroy(&gameObject()).
class Object {
public:
    // Destroys the object and its children at the end of the frame (OnDisable, then OnDestroy).
    // Null and already destroyed objects are ignored.
    static void Destroy(GameObject* gameObject);
    // Removes the component at the end of the frame.
    static void Destroy(Component* component);
    // Keeps the object's root, and so the object, across scene loads.
    static void DontDestroyOnLoad(GameObject* gameObject);

protected:
    Object() = default;
    ~Object() = default;
};

}  // namespace bumpfall
