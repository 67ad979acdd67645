/*
 * Gives registered colliders a body in the physics world and carries changes both ways. In a step,
 * Apply first pushes what changed on the objects into the bodies, then the world advances,
 * WriteBack moves the transforms of dynamic bodies, and last both sides hear of their contacts.
 * The applied fields of a collider record what its body was last given, and Apply finds changes by
 * comparing with them, so code that hands a body a new value must record it there too.
 */
#include "platform/physics/PhysicsSystem.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace bumpfall {
namespace {

// Exact comparison is enough, as the other side is a stored copy: an untouched value matches and
// the smallest move counts as a change.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// Meshes are compared by pointer. Assigning another mesh is noticed; changing the contents of the
// same one is not.
bool Same(const ShapeDef& a, const ShapeDef& b) {
    return a.type == b.type && a.radius == b.radius && a.height == b.height && Same(a.size, b.size) &&
           a.mesh == b.mesh;
}

BodyType TypeOf(const Collider& collider) {
    const Rigidbody* rigidbody = collider.attachedRigidbody();
    if (rigidbody == nullptr) {
        return BodyType::Static;
    }
    // Triangle meshes cannot be simulated; they move as their transform says.
    bool mesh = collider.Shape().type == ShapeType::Mesh;
    // Reached only with a Rigidbody; a mesh without one has already been classed as static.
    return rigidbody->isKinematic || mesh ? BodyType::Kinematic : BodyType::Dynamic;
}

// Locked axes have factor 0.
void Factors(int constraints, Vector3& linear, Vector3& angular) {
    // A set bit locks its axis; the bits run x, y, z for movement and then for rotation.
    // Constraints 4 + 16 = 20 give linear (1, 0, 1) and angular (0, 1, 1).
    auto free = [constraints](int bit) { return (constraints & bit) != 0 ? 0.0f : 1.0f; };
    linear = Vector3{free(2), free(4), free(8)};
    angular = Vector3{free(16), free(32), free(64)};
}

}  // namespace

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (PhysicsSystem* system = engine.GetSystem<PhysicsSystem>()) {
        return *system;
    }
    return engine.AddSystem<PhysicsSystem>();
}

void PhysicsSystem::OnFixedStep(float fixedDeltaTime) {
    Step(fixedDeltaTime);
}

void PhysicsSystem::Register(Collider& collider) {
    // A collider already registered keeps its place; a second entry would leave a stale pointer in
    // the list after Unregister.
    if (collider.system != nullptr) {
        return;
    }
    collider.system = this;
    collider.registryIndex = static_cast<int>(colliders.size());
    colliders.push_back(&collider);
    // Linked before CreateBody, which reads the body type, mass and constraints from the
    // Rigidbody.
    collider.rigidbody = collider.GetComponent<Rigidbody>();
    if (collider.rigidbody != nullptr) {
        collider.rigidbody->collider = &collider;
    }
    CreateBody(collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (collider.system != this) {
        return;
    }
    physicsWorld.DestroyBody(collider.body);
    collider.body = {};
    // Swap-remove: the order stays the same for the same sequence of calls.
    auto index = static_cast<size_t>(collider.registryIndex);
    // Removing index 1 of four moves the last collider from 3 to 1, and its registryIndex has to
    // follow. If the collider is itself the last, it is copied onto itself, so its own index is
    // reset only afterwards.
    colliders[index] = colliders.back();
    colliders[index]->registryIndex = static_cast<int>(index);
    colliders.pop_back();
    // Another collider on the same object may have taken over this pointer when it registered;
    // then it is left alone.
    if (collider.rigidbody != nullptr && collider.rigidbody->collider == &collider) {
        collider.rigidbody->collider = nullptr;
    }
    collider.system = nullptr;
    collider.registryIndex = -1;
}

void PhysicsSystem::Rebuild(Collider& collider) {
    if (collider.system == this) {
        // The handle may be empty here, as Apply also rebuilds colliders that have no body yet.
        physicsWorld.DestroyBody(collider.body);
        CreateBody(collider);
    }
}

void PhysicsSystem::CreateBody(Collider& collider) {
    const Transform& transform = collider.transform();
    Rigidbody* rigidbody = collider.rigidbody;
    BodyDef def;
    def.shape = collider.Shape();
    def.type = TypeOf(collider);
    def.isTrigger = collider.isTrigger;
    def.friction = collider.friction;
    def.layer = collider.gameObject().layer;
    def.position = transform.position();
    def.rotation = transform.rotation();
    def.scale = transform.lossyScale();
    // The way back from a body to its collider: Step and Raycast cast this pointer to Collider, so
    // nothing else may be stored in it.
    def.userData = &collider;
    int constraints = 0;
    // Without a Rigidbody the defaults of BodyDef stay in place and the constraints count as 0.
    if (rigidbody != nullptr) {
        def.mass = rigidbody->mass;
        def.useGravity = rigidbody->useGravity;
        constraints = static_cast<int>(rigidbody->constraints);
        Factors(constraints, def.linearFactor, def.angularFactor);
    }
    collider.body = physicsWorld.CreateBody(def);
    // A mesh collider waiting for its mesh is not an error; it gets a body once the mesh is set.
    bool awaitingMesh = def.shape.type == ShapeType::Mesh && !def.shape.mesh;
    if (!collider.body && !awaitingMesh) {
        Log::Error("Physics: unusable collider on " + collider.gameObject().name);
    }
    // Recorded even when no body was made. Apply then sees an unchanged shape and neither tries
    // again nor logs the error at every step; a new shape description starts another attempt.
    collider.appliedShape = def.shape;
    collider.appliedType = def.type;
    collider.appliedTrigger = def.isTrigger;
    collider.appliedLayer = def.layer;
    collider.appliedMass = def.mass;
    collider.appliedGravity = def.useGravity;
    collider.appliedConstraints = constraints;
    collider.appliedPosition = def.position;
    collider.appliedRotation = def.rotation;
    collider.appliedScale = def.scale;
}

void PhysicsSystem::Apply(Collider& collider) {
    // Comes before the test for a body, so that a collider without one gets it once its shape
    // changes. The rebuild reads and records all other values afresh, so nothing is left to apply.
    if (!Same(collider.Shape(), collider.appliedShape)) {
        Rebuild(collider);
        return;
    }
    BodyHandle body = collider.body;
    if (!body) {
        return;
    }
    BodyType type = TypeOf(collider);
    if (type != collider.appliedType) {
        physicsWorld.SetBodyType(body, type);
        collider.appliedType = type;
    }
    if (collider.isTrigger != collider.appliedTrigger) {
        physicsWorld.SetTrigger(body, collider.isTrigger);
        collider.appliedTrigger = collider.isTrigger;
    }
    int layer = collider.gameObject().layer;
    if (layer != collider.appliedLayer) {
        physicsWorld.SetLayer(body, layer);
        collider.appliedLayer = layer;
    }
    if (const Rigidbody* rigidbody = collider.rigidbody) {
        if (rigidbody->mass != collider.appliedMass) {
            physicsWorld.SetMass(body, rigidbody->mass);
            collider.appliedMass = rigidbody->mass;
        }
        if (rigidbody->useGravity != collider.appliedGravity) {
            physicsWorld.SetUseGravity(body, rigidbody->useGravity);
            collider.appliedGravity = rigidbody->useGravity;
        }
        auto constraints = static_cast<int>(rigidbody->constraints);
        // The factors are derived from the constraint bits, so comparing the bits is enough to
        // tell whether they changed.
        if (constraints != collider.appliedConstraints) {
            Vector3 linear, angular;
            Factors(constraints, linear, angular);
            physicsWorld.SetAxisFactors(body, linear, angular);
            collider.appliedConstraints = constraints;
        }
    }
    const Transform& transform = collider.transform();
    Vector3 position = transform.position();
    Quaternion rotation = transform.rotation();
    // For a dynamic body WriteBack has recorded the simulated pose, so a difference means that
    // something other than the simulation moved the object.
    if (!Same(position, collider.appliedPosition) || !Same(rotation, collider.appliedRotation)) {
        physicsWorld.SetPose(body, position, rotation);
        collider.appliedPosition = position;
        collider.appliedRotation = rotation;
    }
    // lossyScale is the scale in the world, so a parent that scales changes the body as well.
    Vector3 scale = transform.lossyScale();
    if (!Same(scale, collider.appliedScale)) {
        physicsWorld.SetScale(body, scale);
        collider.appliedScale = scale;
    }
}

void PhysicsSystem::WriteBack(Collider& collider) {
    // Static and kinematic bodies take their pose from the transform, so there is nothing to copy
    // back. The applied type is tested because it is the one the body had during the step.
    if (collider.appliedType != BodyType::Dynamic || !collider.body) {
        return;
    }
    Transform& transform = collider.transform();
    transform.SetPositionAndRotation(physicsWorld.GetPosition(collider.body),
                                     physicsWorld.GetRotation(collider.body));
    // Read back what the transform holds, so that only later moves by code count as changes.
    collider.appliedPosition = transform.position();
    collider.appliedRotation = transform.rotation();
}

void PhysicsSystem::Step(float seconds) {
    // Indices, not iterators: a collider may rebuild its body but none joins or leaves here.
    for (size_t i = 0; i < colliders.size(); ++i) {
        // Changes made by contact handlers come after this pass and so reach existing bodies in
        // the next step.
        Apply(*colliders[i]);
    }
    physicsWorld.Step(seconds);
    for (size_t i = 0; i < colliders.size(); ++i) {
        WriteBack(*colliders[i]);
    }
    // Handlers cannot step the world, so the event list stays as it is while they run. A pair whose
    // body left before its turn is dropped; once started, both sides hear of it unless the first
    // handler takes the second side out. Colliders are freed only at the end of the frame.
    const std::vector<ContactEvent>& events = physicsWorld.ContactEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& event = events[i];
        if (!physicsWorld.IsValid(event.a) || !physicsWorld.IsValid(event.b)) {
            continue;
        }
        auto* a = static_cast<Collider*>(physicsWorld.GetUserData(event.a));
        auto* b = static_cast<Collider*>(physicsWorld.GetUserData(event.b));
        // The event describes the contact from the side of a; the sign of -1 below turns it round
        // for b.
        Deliver(*a, *b, event, 1.0f);
        // Only the receiver is tested again. If the first handler removed a, b still hears of the
        // contact, with a as the sender.
        if (physicsWorld.IsValid(event.b)) {
            Deliver(*b, *a, event, -1.0f);
        }
    }
}

void PhysicsSystem::Deliver(Collider& receiver, Collider& sender, const ContactEvent& event, float sign) {
    // Trigger handlers get just the other collider, without points or velocity.
    if (event.isTrigger) {
        receiver.gameObject().SendTriggerEnter(sender);
        return;
    }
    Collision collision;
    collision.collider = &sender;
    collision.rigidbody = sender.attachedRigidbody();
    // If a moves at (3, 0, 0) and b rests, a is told (3, 0, 0) and b (-3, 0, 0). The normals flip
    // the same way, so they point towards the receiver on both sides.
    collision.relativeVelocity = event.relativeVelocity * sign;
    collision.count = event.pointCount;
    // The count may not exceed ContactEvent::kMaxPoints, the size of the contacts array.
    for (int k = 0; k < event.pointCount; ++k) {
        collision.contacts[k].point = event.points[k].point;
        collision.contacts[k].normal = event.points[k].normal * sign;
    }
    receiver.gameObject().SendCollisionEnter(collision);
}

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                            float maxDistance, int layerMask) const {
    BodyRaycastHit bodyHit;
    // The cast keeps the bits, so a mask of ~0 still means every layer. On a miss, hit is left as
    // the caller passed it.
    if (!physicsWorld.Raycast(origin, direction, maxDistance, static_cast<unsigned>(layerMask), bodyHit)) {
        return false;
    }
    auto* collider = static_cast<Collider*>(bodyHit.userData);
    hit.point = bodyHit.point;
    hit.normal = bodyHit.normal;
    hit.distance = bodyHit.distance;
    hit.collider = collider;
    // Null when the collider that was hit has no Rigidbody; the collider and transform are set on
    // each hit.
    hit.rigidbody = collider->attachedRigidbody();
    hit.transform = &collider->transform();
    return true;
}

}  // namespace bumpfall
