#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bumpfall {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a GameObject relative to its parent, and its place in the
// hierarchy. World values are derived and cached; a change marks the subtree for recomputation.
class Transform {
public:
    explicit Transform(GameObject& owner) : object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *object; }

    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& value);
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // World scale as the product of the local scales up the hierarchy (exact without skew).
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    // Turns the object so that its forward is `direction`.
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    // Direction only: rotation, no scale.
    Vector3 TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    // Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

    // Turns forward towards the point, keeping up as close to `worldUp` as possible.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    Transform* parent() const { return parentTransform; }
    // Re-parents (null for a root). With worldPositionStays the world pose is kept, otherwise the
    // local values. Parenting under itself or a descendant is refused with an error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children.size()); }
    // The child at `index` in sibling order; null (and an error logged) when out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Moves the object among its siblings; the index is clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name, or by a path of names separated by '/'; null if there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

private:
    friend class Engine;

    void MarkDirty();
    void UpdateWorld() const;
    Transform* ChildNamed(std::string_view name) const;

    GameObject* object;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl = Vector3::one;

    // Invariant: a dirty transform has only dirty descendants (a clean one, only clean ancestors).
    mutable bool worldDirty = false;
    mutable bool inverseDirty = false;
    mutable Matrix4x4 world;
    mutable Matrix4x4 worldInverse;
    mutable Quaternion worldRot;
    mutable Vector3 worldScale = Vector3::one;
};

}  // namespace bumpfall
