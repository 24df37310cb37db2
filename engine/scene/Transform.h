#pragma once
// Position, rotation and scale of an object relative to its parent, with
// world queries. A parent's rotation multiplies on the left.
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Transform : public Component {
public:
    // Local values.
    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    Vector3 localEulerAngles() const;
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 degrees);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees);
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return math::Rotate(rotation(), math::Forward()); }
    Vector3 up() const { return math::Rotate(rotation(), math::Up()); }
    Vector3 right() const { return math::Rotate(rotation(), math::Right()); }
    void SetForward(Vector3 f) { SetRotation(math::LookRotation(f, math::Up())); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Directions are rotated only; vectors are rotated and scaled.
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void LookAt(Vector3 worldPoint, Vector3 worldUp = math::Up());
    void LookAt(const Transform& target, Vector3 worldUp = math::Up()) { LookAt(target.position(), worldUp); }
    // Euler degrees, about the object's own axes or the world's.
    void Rotate(Vector3 eulerDegrees, bool relativeToSelf = true);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void Translate(Vector3 delta, bool relativeToSelf = true);

    // Hierarchy.
    Transform* parent() const { return _parent; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const; // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Names from the root's child down to this, joined by '/' (animation paths).
    std::string PathFrom(const Transform* ancestor) const;

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _localToWorld{1.0f};
    mutable bool _dirty = true;
};

} // namespace eng
