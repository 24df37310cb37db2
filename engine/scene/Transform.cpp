/*
 * Holds an object's placement relative to its parent and derives world values from it. The
 * local-to-world matrix is a cache: the local setters mark it dirty down the tree and
 * localToWorldMatrix refills it on demand. World setters convert into the parent's space and go
 * through the local ones. Hierarchy changes keep the parent link, the parent's child list and the
 * scene's root list in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace eng {

Vector3 Transform::localEulerAngles() const { return math::EulerAngles(_localRotation); }

void Transform::SetLocalPosition(Vector3 p) { _localPosition = p; MarkDirty(); }
// Normalised on the way in, so rounding errors from repeated turns do not build up.
void Transform::SetLocalRotation(Quaternion q) { _localRotation = glm::normalize(q); MarkDirty(); }
void Transform::SetLocalScale(Vector3 s) { _localScale = s; MarkDirty(); }
void Transform::SetLocalEulerAngles(Vector3 d) { SetLocalRotation(math::Euler(d)); }
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are dirty too: nothing below can be
    // computed without computing this one first.
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

// Refilling asks the parent first, so a clean transform has only clean ancestors; the early return
// in MarkDirty depends on that.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = math::TRS(_localPosition, _localRotation, _localScale);
        _localToWorld = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    if (!_parent) return _localPosition;
    const auto& m = localToWorldMatrix();
    // Column 3 of a glm matrix holds the translation.
    return Vector3(m[3]);
}

// Multiplied up the chain and not taken from the matrix, where scale is mixed in. Each parent goes
// on the left, so the local rotation applies first.
Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    for (Transform* p = _parent; p; p = p->_parent) q = p->_localRotation * q;
    return q;
}

Vector3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }

// A per-axis product: parent (2,1,1) and child (3,3,3) give (6,3,3). It is only approximate when a
// rotated child sits under uneven scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so local is inverse(parent) * world.
    SetLocalRotation(_parent ? math::Inverse(_parent->rotation()) * q : q);
}

void Transform::SetEulerAngles(Vector3 d) { SetRotation(math::Euler(d)); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return math::MultiplyPoint3x4(localToWorldMatrix(), p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return math::MultiplyPoint3x4(worldToLocalMatrix(), p);
}
Vector3 Transform::TransformDirection(Vector3 d) const { return math::Rotate(rotation(), d); }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return math::Rotate(math::Inverse(rotation()), d); }
Vector3 Transform::TransformVector(Vector3 v) const { return math::MultiplyVector(localToWorldMatrix(), v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const { return math::MultiplyVector(worldToLocalMatrix(), v); }

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation stays as it
    // is.
    if (math::SqrMagnitude(d) < 1e-10f) return;
    SetRotation(math::LookRotation(d, worldUp));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
    Quaternion r = math::Euler(eulerDegrees);
    if (relativeToSelf) SetLocalRotation(_localRotation * r);
    else SetRotation(r * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion r = math::AngleAxis(degrees, axis);
    // Turns the offset from the point: at (3,0,0), 180 degrees about y around (1,0,0), the offset
    // (2,0,0) becomes (-2,0,0) and the position (-1,0,0).
    SetPosition(point + math::Rotate(r, position() - point));
    SetRotation(r * rotation());
}

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
    // TransformDirection ignores scale, so a delta of length 1 moves one world unit even on a
    // scaled object.
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds on '" + objectName() + "'");
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

// Takes names parted by slashes, matching direct children one level at a time. The first of
// several equal names wins, an empty path gives this transform, and a trailing slash changes
// nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->objectName() == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Counts a transform as its own child; SetParent relies on this to refuse parenting something to
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

// Returns 0 both for the first sibling and when there is no list to be found in.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (_parent) list = &_parent->_children;
    else if (gameObject() && gameObject()->scene()) {
        for (GameObject* g : gameObject()->scene()->roots()) roots.push_back(g->transform());
        list = &roots;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& v = _parent->_children;
        v.erase(std::find(v.begin(), v.end(), this));
        // Clamped after the removal: with 4 children 3 are left, so the highest slot is 3, the
        // end.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
        Scene::HierarchyChanged();
    } else if (gameObject()->scene()) {
        Scene* s = gameObject()->scene();
        s->RemoveRoot(gameObject());
        s->AddRoot(gameObject(), index);
    }
}

// The huge index is clamped to the end for a child, and AddRoot appends it for a root.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Built from this name upwards, leaving out the ancestor's, so ancestor->Find accepts the result,
// as in "Arm/Hand". With null it starts at the topmost object.
std::string Transform::PathFrom(const Transform* ancestor) const {
    std::string path;
    for (const Transform* t = this; t && t != ancestor; t = t->_parent)
        path = path.empty() ? t->objectName() : t->objectName() + "/" + path;
    return path;
}

// Leaves the transform in neither a child list nor the root list; the caller has to place it
// again, as SetParent does.
void Transform::DetachFromParent() {
    if (_parent) {
        auto& v = _parent->_children;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        _parent = nullptr;
        Scene::HierarchyChanged();
    } else if (gameObject() && gameObject()->scene()) {
        gameObject()->scene()->RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot parent '" + objectName() + "' under its own descendant");
        return;
    }
    // World values are read before detaching, because they depend on the old parents.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    GameObject* go = gameObject();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
        Scene::HierarchyChanged();
        Scene* target = parent->gameObject()->scene();
        if (go->scene() != target) World::Get().MoveToScene(go, target);
    } else if (go->scene()) {
        go->scene()->AddRoot(go);
    }
    if (worldPositionStays) {
        _localPosition = _parent ? _parent->InverseTransformPoint(wp) : wp;
        _localRotation = _parent ? glm::normalize(math::Inverse(_parent->rotation()) * wr) : wr;
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3(1.0f);
        // Divides out the parent's scale: world 6 under parent 2 gives local 3. An axis where the
        // parent's scale is 0 cannot be divided and takes the world value.
        _localScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when the local values did not change, since the cached matrix was built from the
    // old parent.
    MarkDirty();
    World::Get().OnActiveChanged(go);
}

} // namespace eng
