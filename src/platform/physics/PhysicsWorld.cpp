/*
 * Simulates rigid bodies through Bullet and hands callers handles instead of pointers. Each body
 * lives in a numbered slot; its Bullet object carries the slot number as user index, which is how
 * the pair filter, ray queries and event collection get back to the slot. Setters look the handle
 * up, store the new value in the slot and push it to Bullet, taking the body out and back in where
 * pair filtering or mass is affected. A step advances the simulation once, then compares the pairs
 * with contact points against those of the step before, so that new pairs become events. Those
 * events stay readable until the next step replaces them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletShape.h"

namespace bumpfall {
namespace {

// Rays "without a limit" still need an end point; far beyond any arena.
constexpr float kLongestRay = 10000.0f;

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vector3 FromBt(const btVector3& v) {
    return Vector3{v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}

// One key for both orders of a pair: the smaller index goes in the upper 32 bits, the larger in
// the lower. Slots 7 and 3 give 3 * 2^32 + 7 = 12884901895 either way round. RemoveFromWorld takes
// the two halves apart again, so the layout must match there.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// Layers index layerMasks and serve as shift counts, so every layer must pass this check before it
// is stored in a body or used on the masks.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayerCount;
}

}  // namespace

// Member order matters for teardown: members die in reverse order, so the bodies go before the
// world, and the world before the solver, broadphase, dispatcher and configuration it points to.
// The filter holds a pointer to this object, so an Impl must stay at its address.
struct PhysicsWorld::Impl {
    // A slot, reused after its body is destroyed. The generation starts at 1, so a default handle
    // with generation 0 matches no slot. The shape is declared before the rigid body because the
    // rigid body keeps a raw pointer to it and has to be destroyed first.
    struct Body {
        uint32_t generation = 1;
        bool live = false;
        bool enabled = true;
        std::unique_ptr<BulletShape> shape;
        std::unique_ptr<btRigidBody> rigid;
        BodyType type = BodyType::Static;
        float mass = 1.0f;
        bool isTrigger = false;
        int layer = 0;
        Vector3 linearFactor{1, 1, 1};
        Vector3 angularFactor{1, 1, 1};
        bool useGravity = true;
        void* userData = nullptr;
    };

    // Pairs pass the broadphase only when their layers collide and one side can respond: static and
    // kinematic bodies meet each other through triggers only; two triggers never meet.
    struct Filter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        // Bullet asks this when the bounds of two bodies begin to overlap, not on each step. A
        // change of layer, type or trigger flag therefore has no effect on pairs already formed
        // until the body is reinserted.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            return impl->ShouldMeet(impl->bodies[static_cast<size_t>(a->getUserIndex())],
                                    impl->bodies[static_cast<size_t>(b->getUserIndex())]);
        }
    };

    struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
        RayCallback(const Impl& owner, const btVector3& from, const btVector3& to, unsigned layerMask)
            : ClosestRayResultCallback(from, to), impl(owner), mask(layerMask) {}
        // Replaces Bullet's own group and mask test with the layer mask of the query. A ray for
        // layers 0 and 3 has mask 9, and a body on layer 3 passes because 9 & 8 is not zero. The
        // layer collision table plays no part in rays.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Body& body = impl.bodies[static_cast<size_t>(object->getUserIndex())];
            return (mask & (1u << body.layer)) != 0 && (!body.isTrigger || impl.queriesHitTriggers);
        }
        const Impl& impl;
        unsigned mask;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<Body> bodies;
    // Indices of slots without a live body, taken from the back, so the slot freed last is reused
    // first.
    std::vector<uint32_t> freeSlots;
    // Bit b of entry a is set when layers a and b collide. The table is kept symmetric, which lets
    // ShouldMeet read one side.
    unsigned layerMasks[kLayerCount];
    bool queriesHitTriggers = true;
    btVector3 gravity{0.0f, -9.81f, 0.0f};

    // The manifold pointer belongs to Bullet and is good only while CollectEvents runs; a later
    // step or a removed body may release it.
    struct Touch {
        uint64_t key;
        const btPersistentManifold* manifold;
    };
    std::vector<uint64_t> touching;  // sorted pair keys with contact points after the last step
    std::vector<Touch> touchingNow;
    std::vector<ContactEvent> events;

    Impl() {
        std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
        filter.impl = this;
        // Takes the place of Bullet's group and mask filter for pairs. It reads the slots, so it
        // has to be installed before the first body enters the world.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(gravity);
        // Static bounds are refreshed by hand when such a body moves or rescales.
        world.setForceUpdateAllAabbs(false);
    }

    // The rigid bodies are destroyed before the world, so they must leave it first or it would be
    // left with dangling pointers. Disabled bodies are already out.
    ~Impl() {
        for (Body& body : bodies) {
            if (body.live && body.enabled) {
                world.removeRigidBody(body.rigid.get());
            }
        }
    }

    bool ShouldMeet(const Body& a, const Body& b) const {
        if ((layerMasks[a.layer] & (1u << b.layer)) == 0 || (a.isTrigger && b.isTrigger)) {
            return false;
        }
        if (a.type == BodyType::Dynamic || b.type == BodyType::Dynamic) {
            return true;
        }
        // Without a dynamic body the pair needs a trigger and also a kinematic side: a kinematic
        // body meets a static trigger, while a static body resting in a static trigger gives no
        // pair and no event.
        return (a.isTrigger || b.isTrigger) &&
               (a.type == BodyType::Kinematic || b.type == BodyType::Kinematic);
    }

    // Returns null for an index out of range, a free slot or an older generation. The pointer aims
    // into the vector, so it must not be held across CreateBody, which may grow it.
    Body* Find(BodyHandle handle) {
        if (handle.index >= bodies.size()) {
            return nullptr;
        }
        Body& body = bodies[handle.index];
        return body.live && body.generation == handle.generation ? &body : nullptr;
    }
    const Body* Find(BodyHandle handle) const { return const_cast<Impl*>(this)->Find(handle); }

    BodyHandle HandleOf(uint32_t index) const { return BodyHandle{index, bodies[index].generation}; }

    // Flags, mass and gravity for the body's type; the body must be out of the world.
    void ApplyType(Body& body) {
        btRigidBody& rigid = *body.rigid;
        // Both flags are cleared first so that a body can also stop being kinematic or a trigger.
        // The static flag is left to setMassProps, which sets it for mass zero and clears it
        // otherwise.
        int flags = rigid.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (body.type == BodyType::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        if (body.isTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        rigid.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Bullet takes zero mass as immovable, so the stored mass counts for dynamic bodies only.
        // A static body keeps its value in the slot and gets it back when it turns dynamic.
        float mass = body.type == BodyType::Dynamic ? body.mass : 0.0f;
        if (mass > 0.0f) {
            body.shape->Get()->calculateLocalInertia(mass, inertia);
        }
        rigid.setMassProps(mass, inertia);
        rigid.updateInertiaTensor();
        rigid.setLinearFactor(ToBt(body.linearFactor));
        rigid.setAngularFactor(ToBt(body.angularFactor));
        // The flag is needed besides the zero gravity below: Bullet gives its world gravity to a
        // dynamic body as it is added, unless this flag is set.
        rigid.setFlags(body.useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                       : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Must follow setMassProps, since Bullet turns the acceleration into a force with the
        // current mass.
        rigid.setGravity(body.useGravity ? gravity : btVector3(0, 0, 0));
    }

    // The slot's fields and the Bullet flags must be final by now: adding the body can call the
    // pair filter at once, and Bullet sorts bodies into static and moving ones as they enter.
    void AddToWorld(Body& body) {
        world.addRigidBody(body.rigid.get());
        // Moving bodies never sleep: the ground may shrink away under a body at rest.
        if (body.type != BodyType::Static) {
            // Has to come after addRigidBody, which puts bodies of zero mass to sleep, kinematic
            // ones among them. Two sleeping bodies are not tested against each other, so a
            // kinematic body would then miss static triggers.
            body.rigid->forceActivationState(DISABLE_DEACTIVATION);
        }
        world.updateSingleAabb(body.rigid.get());
    }

    void RemoveFromWorld(Body& body, uint32_t index) {
        world.removeRigidBody(body.rigid.get());
        // Forgets the pairs of this slot, whichever half of the key holds it: for slot 3 both (1,
        // 3) and (3, 7) go. A pair that still touches after a reinsertion is thus reported as new,
        // and a later body in the same slot does not inherit touches that would hide its first
        // events.
        std::erase_if(touching, [index](uint64_t key) {
            return static_cast<uint32_t>(key >> 32) == index || static_cast<uint32_t>(key) == index;
        });
    }

    // Re-enters the body so that its pairs are filtered anew and its type takes effect.
    void Reinsert(Body& body, uint32_t index) {
        if (!body.enabled) {
            ApplyType(body);
            return;
        }
        RemoveFromWorld(body, index);
        ApplyType(body);
        AddToWorld(body);
    }

    // Contact points are kept in the bodies' own frames; after a rescale they describe a surface that is
    // gone and would hold up what stood on a shrunken edge. The next step finds the real ones.
    void ForgetContacts(const btCollisionObject& object) {
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getBody0() == &object || manifold->getBody1() == &object) {
                manifold->clearManifold();
            }
        }
    }

    // Walks two sorted lists side by side. With 5 and 9 touching before and 5, 7, 7 now, 5 is
    // found and skipped, the first 7 moves past 5, stops at 9 and becomes an event, and the second
    // 7 is dropped as a duplicate. A pair that parted leaves the list silently and is reported
    // again when it next touches.
    void CollectEvents() {
        events.clear();
        touchingNow.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            // Counting contact points, not distances, keeps a resting pair from flickering.
            if (manifold->getNumContacts() > 0) {
                auto a = static_cast<uint32_t>(manifold->getBody0()->getUserIndex());
                auto b = static_cast<uint32_t>(manifold->getBody1()->getUserIndex());
                touchingNow.push_back({PairKey(a, b), manifold});
            }
        }
        std::sort(touchingNow.begin(), touchingNow.end(),
                  [](const Touch& l, const Touch& r) { return l.key < r.key; });
        size_t previous = 0;
        for (size_t i = 0; i < touchingNow.size(); ++i) {
            uint64_t key = touchingNow[i].key;
            // Several manifolds can belong to one pair. The event takes its points from the first
            // of them in the sorted list; the others are not merged in.
            if (i > 0 && touchingNow[i - 1].key == key) {
                continue;
            }
            while (previous < touching.size() && touching[previous] < key) {
                ++previous;
            }
            if (previous == touching.size() || touching[previous] != key) {
                events.push_back(MakeEvent(*touchingNow[i].manifold));
            }
        }
        // The new list is written in sorted order and without duplicates, as the walk above
        // expects in the next step.
        touching.clear();
        for (const Touch& touch : touchingNow) {
            if (touching.empty() || touching.back() != touch.key) {
                touching.push_back(touch.key);
            }
        }
    }

    // Sides a and b follow the manifold's order, not the order of the slot indices, because
    // Bullet's normal on B points from B towards A, which is the direction ContactPoint asks for.
    ContactEvent MakeEvent(const btPersistentManifold& manifold) const {
        auto a = static_cast<uint32_t>(manifold.getBody0()->getUserIndex());
        auto b = static_cast<uint32_t>(manifold.getBody1()->getUserIndex());
        ContactEvent event;
        event.a = HandleOf(a);
        event.b = HandleOf(b);
        event.isTrigger = bodies[a].isTrigger || bodies[b].isTrigger;
        event.pointCount = std::min(manifold.getNumContacts(), ContactEvent::kMaxPoints);
        for (int k = 0; k < event.pointCount; ++k) {
            const btManifoldPoint& point = manifold.getContactPoint(k);
            event.points[k].point =
                FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            event.points[k].normal = FromBt(point.m_normalWorldOnB);
        }
        // Linear velocities as they stand after the step; the spin of the bodies at the contact
        // point is not included.
        event.relativeVelocity =
            FromBt(bodies[a].rigid->getLinearVelocity() - bodies[b].rigid->getLinearVelocity());
        return event;
    }
};

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
PhysicsWorld::~PhysicsWorld() = default;

BodyHandle PhysicsWorld::CreateBody(const BodyDef& def) {
    bool dynamicMesh = def.shape.type == ShapeType::Mesh && def.type == BodyType::Dynamic;
    // Written as not greater than zero so that a NaN mass is refused too. Each refusal returns an
    // empty handle, which tests false.
    if (!ValidLayer(def.layer) || dynamicMesh || (def.type == BodyType::Dynamic && !(def.mass > 0.0f))) {
        return {};
    }
    // The shape is made before a slot is taken, so a failure here leaves the slots unchanged.
    std::unique_ptr<BulletShape> shape = BulletShape::Create(def.shape);
    if (!shape) {
        return {};
    }
    uint32_t index;
    if (!impl->freeSlots.empty()) {
        // A reused slot keeps the generation that DestroyBody advanced, which is what tells the
        // new body from old handles. Its other fields are leftovers, so all of them are set again
        // below.
        index = impl->freeSlots.back();
        impl->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(impl->bodies.size());
        impl->bodies.emplace_back();
    }
    Impl::Body& body = impl->bodies[index];
    body.live = true;
    body.enabled = true;
    body.type = def.type;
    body.mass = def.mass;
    body.isTrigger = def.isTrigger;
    body.layer = def.layer;
    body.linearFactor = def.linearFactor;
    body.angularFactor = def.freezeRotation ? Vector3{0, 0, 0} : def.angularFactor;
    body.useGravity = def.useGravity;
    body.userData = def.userData;
    body.shape = std::move(shape);
    // Scaled before ApplyType, which computes the inertia from the shape.
    body.shape->SetScale(def.scale);

    // Zero mass is a placeholder until ApplyType sets the real one. There is no motion state, so
    // poses are read from and written to the rigid body itself.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape->Get());
    info.m_startWorldTransform = btTransform(ToBt(def.rotation), ToBt(def.position));
    info.m_friction = def.friction;
    info.m_restitution = def.restitution;
    body.rigid = std::make_unique<btRigidBody>(info);
    // Must be set before the body enters the world, since the pair filter finds the slot through
    // it.
    body.rigid->setUserIndex(static_cast<int>(index));
    impl->ApplyType(body);
    impl->AddToWorld(body);
    return impl->HandleOf(index);
}

void PhysicsWorld::DestroyBody(BodyHandle handle) {
    Impl::Body* body = impl->Find(handle);
    if (body == nullptr) {
        return;
    }
    if (body->enabled) {
        impl->RemoveFromWorld(*body, handle.index);
    }
    // The rigid body goes before the shape it points to.
    body->rigid.reset();
    body->shape.reset();
    body->live = false;
    // Makes every handle to this body stale. After 4294967295 the count continues at 1, because 0
    // marks an empty handle.
    body->generation = body->generation + 1 == 0 ? 1 : body->generation + 1;
    impl->freeSlots.push_back(handle.index);
}

bool PhysicsWorld::IsValid(BodyHandle handle) const {
    return impl->Find(handle) != nullptr;
}

void PhysicsWorld::SetEnabled(BodyHandle handle, bool enabled) {
    Impl::Body* body = impl->Find(handle);
    if (body == nullptr || body->enabled == enabled) {
        return;
    }
    // Disabling keeps the slot, so the handle stays valid and the body can still be posed and
    // changed while it is out of the world.
    body->enabled = enabled;
    if (enabled) {
        impl->AddToWorld(*body);
    } else {
        impl->RemoveFromWorld(*body, handle.index);
    }
}

bool PhysicsWorld::IsEnabled(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr && body->enabled;
}

void PhysicsWorld::SetBodyType(BodyHandle handle, BodyType type) {
    Impl::Body* body = impl->Find(handle);
    // A mesh body stays static or kinematic; the request to make it dynamic is ignored, in line
    // with the check in CreateBody.
    if (body == nullptr || body->type == type || (type == BodyType::Dynamic && body->shape->IsMesh())) {
        return;
    }
    body->type = type;
    body->rigid->setLinearVelocity(btVector3(0, 0, 0));
    body->rigid->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the gap between this transform and the
    // current one, so a leftover gap would show up as motion in the first step after the switch.
    body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
    impl->Reinsert(*body, handle.index);
}

BodyType PhysicsWorld::GetBodyType(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr ? body->type : BodyType::Static;
}

void PhysicsWorld::SetPose(BodyHandle handle, const Vector3& position, const Quaternion& rotation) {
    Impl::Body* body = impl->Find(handle);
    if (body == nullptr) {
        return;
    }
    btTransform transform(ToBt(rotation), ToBt(position));
    // A teleport for every kind of body: a kinematic one placed far away must not hit what it meets
    // there with the speed of the jump.
    body->rigid->setWorldTransform(transform);
    // With both transforms equal the derived kinematic velocity is zero. Were this one left
    // behind, a jump of 5 m would read as 250 m/s in a step of 0.02 s.
    body->rigid->setInterpolationWorldTransform(transform);
    // Fresh bounds let rays find the body at its new place before the next step, and static bodies
    // get no other refresh. A disabled body has no broadphase entry to update; it gets its bounds
    // when added.
    if (body->enabled) {
        impl->world.updateSingleAabb(body->rigid.get());
    }
}

// A stale handle reads as a default value here and in the other getters, so IsValid is the way to
// tell it from a body at the origin.
Vector3 PhysicsWorld::GetPosition(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr ? FromBt(body->rigid->getWorldTransform().getOrigin()) : Vector3{};
}

Quaternion PhysicsWorld::GetRotation(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr ? FromBt(body->rigid->getWorldTransform().getRotation()) : Quaternion{};
}

void PhysicsWorld::SetScale(BodyHandle handle, const Vector3& scale) {
    Impl::Body* body = impl->Find(handle);
    if (body == nullptr) {
        return;
    }
    Vector3 before = body->shape->GetScale();
    body->shape->SetScale(scale);
    Vector3 after = body->shape->GetScale();
    // Compares what the shape reports before and after, so setting the same scale again keeps the
    // contacts.
    bool changed = before.x != after.x || before.y != after.y || before.z != after.z;
    if (changed && body->enabled) {
        impl->world.updateSingleAabb(body->rigid.get());
        impl->ForgetContacts(*body->rigid);
    }
}

Vector3 PhysicsWorld::GetScale(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr ? body->shape->GetScale() : Vector3{1.0f, 1.0f, 1.0f};
}

void PhysicsWorld::SetVelocity(BodyHandle handle, const Vector3& velocity) {
    Impl::Body* body = impl->Find(handle);
    if (body != nullptr && body->type == BodyType::Dynamic) {
        // Multiplied per axis, so a locked axis gets no speed: (3, 4, 0) with factor (1, 0, 1)
        // becomes (3, 0, 0). Static and kinematic bodies ignore the call.
        body->rigid->setLinearVelocity(ToBt(velocity) * ToBt(body->linearFactor));
    }
}

Vector3 PhysicsWorld::GetVelocity(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr ? FromBt(body->rigid->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetLayer(BodyHandle handle, int layer) {
    Impl::Body* body = impl->Find(handle);
    if (body != nullptr && ValidLayer(layer) && body->layer != layer) {
        body->layer = layer;
        impl->Reinsert(*body, handle.index);
    }
}

int PhysicsWorld::GetLayer(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr ? body->layer : 0;
}

void PhysicsWorld::SetTrigger(BodyHandle handle, bool isTrigger) {
    Impl::Body* body = impl->Find(handle);
    if (body != nullptr && body->isTrigger != isTrigger) {
        body->isTrigger = isTrigger;
        impl->Reinsert(*body, handle.index);
    }
}

bool PhysicsWorld::IsTrigger(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr && body->isTrigger;
}

// Pair filtering does not depend on the factors, so the body stays in the world and its touches
// are kept. They are stored as well because ApplyType sets them again on each reinsertion.
void PhysicsWorld::SetAxisFactors(BodyHandle handle, const Vector3& linear, const Vector3& angular) {
    Impl::Body* body = impl->Find(handle);
    if (body != nullptr) {
        body->linearFactor = linear;
        body->angularFactor = angular;
        body->rigid->setLinearFactor(ToBt(linear));
        body->rigid->setAngularFactor(ToBt(angular));
        // Motion along an axis that has just been locked stops at once instead of carrying on.
        // With factors of 0 and 1, repeating the call changes nothing more.
        body->rigid->setLinearVelocity(body->rigid->getLinearVelocity() * ToBt(linear));
        body->rigid->setAngularVelocity(body->rigid->getAngularVelocity() * ToBt(angular));
    }
}

void PhysicsWorld::SetUseGravity(BodyHandle handle, bool useGravity) {
    Impl::Body* body = impl->Find(handle);
    if (body != nullptr && body->useGravity != useGravity) {
        body->useGravity = useGravity;
        impl->Reinsert(*body, handle.index);
    }
}

void PhysicsWorld::SetMass(BodyHandle handle, float mass) {
    Impl::Body* body = impl->Find(handle);
    // Zero, negative and NaN masses are ignored. For a static or kinematic body the value is kept
    // for a later switch to dynamic.
    if (body != nullptr && mass > 0.0f && body->mass != mass) {
        body->mass = mass;
        impl->Reinsert(*body, handle.index);
    }
}

void* PhysicsWorld::GetUserData(BodyHandle handle) const {
    const Impl::Body* body = impl->Find(handle);
    return body != nullptr ? body->userData : nullptr;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    // Leaving early when nothing changes matters, because the loop below reinserts whole layers
    // and so makes their touching pairs count as new.
    if (!ValidLayer(layerA) || !ValidLayer(layerB) || GetLayerCollision(layerA, layerB) == collide) {
        return;
    }
    unsigned bitA = 1u << layerA, bitB = 1u << layerB;
    // Both entries change together to keep the table symmetric. Separating layers 2 and 5 clears
    // bit 5 (32) in entry 2 and bit 2 (4) in entry 5; for a layer against itself both lines touch
    // the same bit.
    impl->layerMasks[layerA] = collide ? impl->layerMasks[layerA] | bitB : impl->layerMasks[layerA] & ~bitB;
    impl->layerMasks[layerB] = collide ? impl->layerMasks[layerB] | bitA : impl->layerMasks[layerB] & ~bitA;
    for (uint32_t i = 0; i < impl->bodies.size(); ++i) {
        Impl::Body& body = impl->bodies[i];
        // Disabled bodies can be passed over: the filter reads the new masks when they are added
        // again.
        if (body.live && body.enabled && (body.layer == layerA || body.layer == layerB)) {
            impl->Reinsert(body, i);
        }
    }
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    return ValidLayer(layerA) && ValidLayer(layerB) && (impl->layerMasks[layerA] & (1u << layerB)) != 0;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    // Read while a ray is cast, so it takes effect with the next query and needs no reinsertion.
    // Contact events do not depend on it.
    impl->queriesHitTriggers = hit;
}
bool PhysicsWorld::GetQueriesHitTriggers() const {
    return impl->queriesHitTriggers;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    // Kept here too, since ApplyType needs it whenever a body is built or reinserted. Bullet
    // passes the new value on to the bodies in the world that use gravity.
    impl->gravity = ToBt(gravity);
    impl->world.setGravity(impl->gravity);
}

void PhysicsWorld::Step(float seconds) {
    // With zero substeps Bullet advances once by exactly the given time, without its own
    // accumulator or interpolation, so poses read afterwards are the simulated ones.
    impl->world.stepSimulation(seconds, 0);
    impl->CollectEvents();
}

const std::vector<ContactEvent>& PhysicsWorld::ContactEvents() const {
    return impl->events;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           unsigned layerMask, BodyRaycastHit& hit) const {
    btVector3 dir = ToBt(direction);
    // On false, here or on a miss, hit is left as it was. The first test also catches a NaN
    // distance.
    if (!(maxDistance > 0.0f) || dir.fuzzyZero()) {
        return false;
    }
    float length = std::min(maxDistance, kLongestRay);
    // The direction is normalised, so its length has no influence on the reach; an infinite
    // maxDistance ends at kLongestRay.
    btVector3 from = ToBt(origin), to = from + dir.normalized() * length;
    Impl::RayCallback callback(*impl, from, to, layerMask);
    impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    auto index = static_cast<uint32_t>(callback.m_collisionObject->getUserIndex());
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    // The fraction runs from 0 at the origin to 1 at the end point: 0.3 on a ray of 50 units is a
    // distance of 15.
    hit.distance = callback.m_closestHitFraction * length;
    hit.body = impl->HandleOf(index);
    hit.userData = impl->bodies[index].userData;
    return true;
}

}  // namespace bumpfall
