/*
 * Keeps a tree of local positions, rotations and scales and works out the world values lazily.
 * Setters store local values and mark the subtree dirty; getters go through UpdateWorld, which
 * refreshes the ancestors first and caches the result. The rule that holds this together is that
 * everything below a dirty transform is dirty too. World setters convert through the parent into
 * local values, and a change of local values or of the parent must end in MarkDirty.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bumpfall {

void Transform::MarkDirty() {
    if (worldDirty) {
        return;  // its descendants are dirty already
    }
    worldDirty = true;
    inverseDirty = true;
    for (Transform* child : children) {
        child->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty) {
        return;
    }
    const Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
    if (parentTransform) {
        world = parentTransform->localToWorldMatrix() * local;
        // Read directly: the matrix call above has just refreshed the parent.
        worldRot = parentTransform->worldRot * localRot;
        // Multiplied per axis, so it leaves out the skew a rotated child gets under an unevenly
        // scaled parent.
        worldScale = Vector3::Scale(parentTransform->worldScale, localScl);
    } else {
        world = local;
        worldRot = localRot;
        worldScale = localScl;
    }
    worldDirty = false;
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPos = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    // Keeps rounding from building up over repeated turns.
    localRot = value.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScl = value;
    MarkDirty();
}

Vector3 Transform::position() const {
    return localToWorldMatrix().GetPosition();
}

void Transform::SetPosition(const Vector3& value) {
    // The parent's inverse maps the world point into the parent's space, where local positions are
    // measured.
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRot;
}

void Transform::SetRotation(const Quaternion& value) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Neither call reads what the other sets, so their order is free.
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    // MarkDirty sets both flags but UpdateWorld clears only worldDirty, so the second flag tells
    // when the inverse lags behind the matrix.
    if (inverseDirty || worldDirty) {
        worldInverse = localToWorldMatrix().inverse();
        inverseDirty = false;
    }
    return worldInverse;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return localToWorldMatrix().MultiplyPoint3x4(localPoint);
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return worldToLocalMatrix().MultiplyPoint3x4(worldPoint);
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    // Rotation only: the length is kept whatever the scale.
    return Quaternion::Inverse(rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    return localToWorldMatrix().MultiplyVector(localVector);
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    return worldToLocalMatrix().MultiplyVector(worldVector);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // Closer than a millionth of a unit there is no usable direction, and the rotation stays as it
    // is.
    if (direction.sqrMagnitude() > 1e-12f) {
        SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplied on the right, the turn is about the transform's own axes; on the left, as
        // below, about the world's.
        SetLocalRotation(localRot * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRot * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// Counts the transform as a child of itself, which SetParent relies on to refuse a transform as
// its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) {
        return;
    }
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: '" + object->name +
                   "' cannot become a child of itself or of its descendant");
        return;
    }
    Engine& engine = object->engine();
    if (!engine.CanAttachTo(*object) || (newParent && !engine.CanAttachTo(newParent->gameObject()))) {
        Log::Error("Transform.SetParent: '" + object->name + "' or its new parent is being destroyed");
        return;
    }
    // Taken before relinking, while they still follow from the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScl = lossyScale();

    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parentTransform = newParent;
    if (newParent) {
        newParent->children.push_back(this);
    }

    if (worldPositionStays) {
        if (newParent) {
            const Vector3 parentScale = newParent->lossyScale();
            localPos = newParent->InverseTransformPoint(worldPos);
            localRot = (Quaternion::Inverse(newParent->rotation()) * worldRotation).normalized();
            // World scale 6 under a parent scale of 2 gives 3. A parent scale of 0 cannot be
            // divided out, so the world value is used as it is.
            auto ratio = [](float w, float p) { return p != 0.0f ? w / p : w; };
            localScl = {ratio(worldScl.x, parentScale.x), ratio(worldScl.y, parentScale.y),
                        ratio(worldScl.z, parentScale.z)};
        } else {
            localPos = worldPos;
            localRot = worldRotation;
            localScl = worldScl;
        }
    }
    worldDirty = false;  // force the walk: the subtree's invariant is restored below
    // Needed also when the local values were kept, as the new parent alone changes the world
    // values.
    MarkDirty();
    engine.OnReparented(*object);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) {
        t = t->parentTransform;
    }
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform.GetChild: index " + std::to_string(index) + " out of range on '" +
                   object->name + "' (" + std::to_string(childCount()) + " children)");
        return nullptr;
    }
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) {
        return 0;
    }
    const auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) {
        return;
    }
    auto& siblings = parentTransform->children;
    siblings.erase(siblings.begin() + GetSiblingIndex());
    // Clamped after the removal: with 4 children, index 10 becomes 3, the last place.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    if (parentTransform) {
        // One past the last place; the clamp brings it back.
        SetSiblingIndex(static_cast<int>(parentTransform->children.size()));
    }
}

// The first child in sibling order wins when names repeat; deeper descendants are not searched.
Transform* Transform::ChildNamed(std::string_view name) const {
    for (Transform* child : children) {
        if (child->object->name == name) {
            return child;
        }
    }
    return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // For a/b the first round finds child a and leaves b, and the second looks among a's
        // children. A missing name ends the walk with null.
        current = current->ChildNamed(name);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still being at the start means the path held no step: the answer is null, not the transform
    // itself.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

}  // namespace bumpfall
