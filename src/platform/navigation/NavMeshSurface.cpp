/*
 * Gathers the solid colliders under its object into one triangle list and hands it to the engine's
 * mesh world, either for an immediate build or for a background update. Both entry points collect
 * afresh on the calling thread, so the mesh reflects the scene at the moment of the call.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/navigation/ColliderGeometry.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace bumpfall {

void NavMeshSurface::BuildNavMesh() {
    CollectGeometry();
    NavigationSystem::Of(gameObject().engine()).world().Build(geometry);
}

void NavMeshSurface::UpdateNavMesh() {
    CollectGeometry();
    NavigationSystem::Of(gameObject().engine()).world().BeginUpdate(geometry);
}

void NavMeshSurface::CollectGeometry() {
    geometry.Clear();
    CollectFrom(gameObject());
}

// Walks the hierarchy by hand: the component queries would allocate a list on every update.
void NavMeshSurface::CollectFrom(const GameObject& object) {
    // An inactive object cuts off its whole subtree.
    if (!object.activeInHierarchy()) {
        return;
    }
    // The layer picks one bit: layer 3 tests 1 << 3 = 8. A layer outside the mask drops only this
    // object's own colliders; its children are still visited below.
    if ((layerMask & (1 << object.layer)) != 0) {
        for (int i = 0; i < object.componentCount(); ++i) {
            auto* collider = dynamic_cast<const Collider*>(&object.GetComponentAt(i));
            const Rigidbody* rigidbody = collider != nullptr ? collider->attachedRigidbody() : nullptr;
            // Colliders without a body, or on a kinematic one, count as part of the level.
            bool moving = rigidbody != nullptr && !rigidbody->isKinematic;
            if (collider != nullptr && collider->enabled() && !collider->isTrigger && !moving) {
                AppendShapeTriangles(collider->Shape(), object.transform().localToWorldMatrix(), geometry);
            }
        }
    }
    const Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        CollectFrom(transform.GetChild(i)->gameObject());
    }
}

}  // namespace bumpfall
