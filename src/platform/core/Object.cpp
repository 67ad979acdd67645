/*
 * Passes each request to the engine the object itself belongs to, not the current one, and does
 * nothing for null.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace bumpfall {

void Object::Destroy(GameObject* gameObject) {
    if (gameObject) {
        gameObject->engine().Destroy(gameObject);
    }
}

void Object::Destroy(Component* component) {
    if (component) {
        component->gameObject().engine().Destroy(component);
    }
}

void Object::DontDestroyOnLoad(GameObject* gameObject) {
    if (gameObject) {
        gameObject->engine().DontDestroyOnLoad(gameObject);
    }
}

}  // namespace bumpfall
