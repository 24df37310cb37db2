/*
 * Compares the stored portrait and landscape values of the override components with the live
 * engine objects, and moves values between the two. A sync check asks OrientationOverrideManager
 * for the current orientation and then runs only that side's comparison. Components that work on a
 * renderer, collider or camera fetch it in OnEnable and again on demand while the cached handle is
 * empty. The copy methods use just the two objects passed in, and the argument order decides the
 * direction. The Reflect methods hand the stored fields to the type builder under their names.
 */
#include "game/orientation/OrientationOverrides.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "game/orientation/OrientationOverrideManager.h"

using OrientationOverride::SameVector;
// Shortens the member pointer casts in the Reflect methods of the two property overrides.
template <class V>
using Pairs = std::vector<PropertyPair<V>>;

// Only the side for the current orientation is compared. While the manager answers portrait, a
// mismatch in the landscape data goes unnoticed here.
bool IOrientationOverride::IsDataInSync() {
    return OrientationOverrideManager::IsLandscape() ? IsDataLandscape() : IsDataPortrait();
}

// ---- transform ----

void OrientationTransformOverride::TransformData::Reflect(eng::TypeBuilder<TransformData>& t) {
    t.Field("localPosition", &TransformData::localPosition)
        .Field("localEulerAngles", &TransformData::localEulerAngles)
        .Field("localScale", &TransformData::localScale);
}

void OrientationTransformOverride::Reflect(eng::TypeBuilder<OrientationTransformOverride>& t) {
    t.Base<eng::Behaviour>()
        .Field("_portrait", &OrientationTransformOverride::_portrait)
        .Field("_landscape", &OrientationTransformOverride::_landscape)
        .Field("_saveDirectlyOnTemplate", &OrientationTransformOverride::_saveDirectlyOnTemplate);
}

bool OrientationTransformOverride::Matches(const TransformData& d) const {
    // All three parts must agree, and all are local values, so they are relative to the parent.
    // The angles are compared as plain numbers: two settings a full turn apart count as different
    // although they give the same rotation.
    const eng::Transform* t = transform();
    return SameVector(t->localPosition(), d.localPosition) && SameVector(t->localEulerAngles(), d.localEulerAngles) &&
           SameVector(t->localScale(), d.localScale);
}

// ---- visibility ----

void OrientationVisibilityOverride::Reflect(eng::TypeBuilder<OrientationVisibilityOverride>& t) {
    t.Base<eng::Behaviour>()
        .Field("_visibleInPortrait", &OrientationVisibilityOverride::_visibleInPortrait)
        .Field("_visibleInLandscape", &OrientationVisibilityOverride::_visibleInLandscape)
        .Field("_saveDirectlyOnTemplate", &OrientationVisibilityOverride::_saveDirectlyOnTemplate);
}

// ---- material ----

void OrientationMaterialOverride::Reflect(eng::TypeBuilder<OrientationMaterialOverride>& t) {
    t.Base<eng::Behaviour>()
        .Field("_portrait", &OrientationMaterialOverride::_portrait)
        .Field("_landscape", &OrientationMaterialOverride::_landscape)
        .Field("_saveDirectlyOnTemplate", &OrientationMaterialOverride::_saveDirectlyOnTemplate);
}

void OrientationMaterialOverride::OnEnable() { _renderer = GetComponent<eng::Renderer>(); }

// Looks the renderer up again while the handle is empty, so the checks also work before OnEnable
// has run or when the renderer was added later. The result is null when the object has none, and
// callers test for that.
eng::Renderer* OrientationMaterialOverride::renderer() {
    if (!_renderer) _renderer = GetComponent<eng::Renderer>();
    return _renderer.get();
}

bool OrientationMaterialOverride::IsDataPortrait() {
    eng::Renderer* r = renderer();
    // Identity decides, not content: a separate material with equal settings does not match. A
    // missing renderer or an empty material slot gives false.
    return r && r->sharedMaterial() && r->sharedMaterial() == _portrait;
}

bool OrientationMaterialOverride::IsDataLandscape() {
    eng::Renderer* r = renderer();
    return r && r->sharedMaterial() == _landscape;
}

// This pair writes the stored material to the renderer passed in, not to the component's cached
// one. An empty slot is passed on unchecked; IsLandscapeDataValid and IsPortraitDataValid tell
// beforehand whether there is a material.
void OrientationMaterialOverride::CopyLandscapeData(OrientationMaterialOverride& from, eng::Renderer& to) {
    to.SetSharedMaterial(from._landscape);
}
void OrientationMaterialOverride::CopyPortraitData(OrientationMaterialOverride& from, eng::Renderer& to) {
    to.SetSharedMaterial(from._portrait);
}
// The opposite direction: the renderer's current material replaces the stored one for that side,
// and the other side keeps its own.
void OrientationMaterialOverride::CopyLandscapeData(eng::Renderer& from, OrientationMaterialOverride& to) {
    to._landscape = from.sharedMaterial();
}
void OrientationMaterialOverride::CopyPortraitData(eng::Renderer& from, OrientationMaterialOverride& to) {
    to._portrait = from.sharedMaterial();
}

// ---- material properties ----

void OrientationMaterialFloatPropertyOverride::Reflect(eng::TypeBuilder<OrientationMaterialFloatPropertyOverride>& t) {
    // The casts are needed because these members are inherited from the property template: the
    // address of such a member has the base class's type, while the builder is set up for the
    // derived class.
    t.Base<eng::Behaviour>()
        .Field("_material", static_cast<std::shared_ptr<eng::Material> OrientationMaterialFloatPropertyOverride::*>(&OrientationMaterialFloatPropertyOverride::_material))
        .Field("_propertyPairsPortrait", static_cast<Pairs<float> OrientationMaterialFloatPropertyOverride::*>(&OrientationMaterialFloatPropertyOverride::_propertyPairsPortrait))
        .Field("_propertyPairsLandscape", static_cast<Pairs<float> OrientationMaterialFloatPropertyOverride::*>(&OrientationMaterialFloatPropertyOverride::_propertyPairsLandscape));
}

namespace {
// Writes the pairs in list order, so when a name occurs twice the later value is written last. An
// empty list leaves the material untouched. The template parameter named Pairs hides the alias of
// the same name above and stands for the whole vector type.
template <class Pairs>
void SetFloats(const Pairs& pairs, eng::Material& to) {
    for (const auto& p : pairs) to.SetFloat(p.propertyName, p.propertyValue);
}
// The names already in the list choose what is read. Only the values are replaced; no pair is
// added, removed or renamed.
template <class Pairs>
void GetFloats(const eng::Material& from, Pairs& pairs) {
    for (auto& p : pairs) p.propertyValue = from.GetFloat(p.propertyName);
}
// The material takes four components, so the stored three are widened with a zero: (1, 2, 3) is
// written as (1, 2, 3, 0). A fourth component the property had before is overwritten.
template <class Pairs>
void SetVectors(const Pairs& pairs, eng::Material& to) {
    for (const auto& p : pairs) to.SetVector(p.propertyName, eng::Vector4(p.propertyValue, 0.0f));
}
// Drops the fourth component: (1, 2, 3, 4) is stored as (1, 2, 3), and writing it back through
// SetVectors gives (1, 2, 3, 0).
template <class Pairs>
void GetVectors(const eng::Material& from, Pairs& pairs) {
    for (auto& p : pairs) p.propertyValue = eng::Vector3(from.GetVector(p.propertyName));
}
} // namespace

// The target is the material passed in. The component's own _material is not consulted, so a
// caller who means that one must pass it.
void OrientationMaterialFloatPropertyOverride::CopyLandscapeData(OrientationMaterialFloatPropertyOverride& from, eng::Material& to) {
    SetFloats(from._propertyPairsLandscape, to);
}
void OrientationMaterialFloatPropertyOverride::CopyPortraitData(OrientationMaterialFloatPropertyOverride& from, eng::Material& to) {
    SetFloats(from._propertyPairsPortrait, to);
}
// Refreshes the landscape values from the material; the list must already hold the property names,
// since an empty one stays empty.
void OrientationMaterialFloatPropertyOverride::CopyLandscapeData(eng::Material& from, OrientationMaterialFloatPropertyOverride& to) {
    GetFloats(from, to._propertyPairsLandscape);
}
void OrientationMaterialFloatPropertyOverride::CopyPortraitData(eng::Material& from, OrientationMaterialFloatPropertyOverride& to) {
    GetFloats(from, to._propertyPairsPortrait);
}

void OrientationMaterialVector3PropertyOverride::Reflect(eng::TypeBuilder<OrientationMaterialVector3PropertyOverride>& t) {
    // Same casts as in the float version, for the same inherited members.
    t.Base<eng::Behaviour>()
        .Field("_material", static_cast<std::shared_ptr<eng::Material> OrientationMaterialVector3PropertyOverride::*>(&OrientationMaterialVector3PropertyOverride::_material))
        .Field("_propertyPairsPortrait", static_cast<Pairs<eng::Vector3> OrientationMaterialVector3PropertyOverride::*>(&OrientationMaterialVector3PropertyOverride::_propertyPairsPortrait))
        .Field("_propertyPairsLandscape", static_cast<Pairs<eng::Vector3> OrientationMaterialVector3PropertyOverride::*>(&OrientationMaterialVector3PropertyOverride::_propertyPairsLandscape));
}

void OrientationMaterialVector3PropertyOverride::CopyLandscapeData(OrientationMaterialVector3PropertyOverride& from, eng::Material& to) {
    SetVectors(from._propertyPairsLandscape, to);
}
void OrientationMaterialVector3PropertyOverride::CopyPortraitData(OrientationMaterialVector3PropertyOverride& from, eng::Material& to) {
    SetVectors(from._propertyPairsPortrait, to);
}
// Reads three of the four components per property, as GetVectors describes; the portrait list is
// not touched.
void OrientationMaterialVector3PropertyOverride::CopyLandscapeData(eng::Material& from, OrientationMaterialVector3PropertyOverride& to) {
    GetVectors(from, to._propertyPairsLandscape);
}
void OrientationMaterialVector3PropertyOverride::CopyPortraitData(eng::Material& from, OrientationMaterialVector3PropertyOverride& to) {
    GetVectors(from, to._propertyPairsPortrait);
}

// ---- box collider ----

void OrientationBoxColliderOverride::BoxColliderInfo::Reflect(eng::TypeBuilder<BoxColliderInfo>& t) {
    t.Field("center", &BoxColliderInfo::center).Field("size", &BoxColliderInfo::size);
}

void OrientationBoxColliderOverride::Reflect(eng::TypeBuilder<OrientationBoxColliderOverride>& t) {
    t.Base<eng::Behaviour>()
        .Field("_portrait", &OrientationBoxColliderOverride::_portrait)
        .Field("_landscape", &OrientationBoxColliderOverride::_landscape)
        .Field("_saveDirectlyOnTemplate", &OrientationBoxColliderOverride::_saveDirectlyOnTemplate);
}

void OrientationBoxColliderOverride::OnEnable() { _collider = GetComponent<eng::BoxCollider>(); }

// Same on-demand lookup as for the renderer. It may fill the cache, which is why Matches is not
// const here, unlike the transform's.
eng::BoxCollider* OrientationBoxColliderOverride::collider() {
    if (!_collider) _collider = GetComponent<eng::BoxCollider>();
    return _collider.get();
}

// Without a box collider the answer is false for both sides, so such a component is out of sync in
// either orientation.
bool OrientationBoxColliderOverride::Matches(const BoxColliderInfo& info) {
    const eng::BoxCollider* c = collider();
    return c && SameVector(c->size, info.size) && SameVector(c->center, info.center);
}

// Size and centre are the only values carried over; other settings of the collider stay as they
// are.
void OrientationBoxColliderOverride::CopyLandscapeData(OrientationBoxColliderOverride& from, eng::BoxCollider& to) {
    to.size = from._landscape.size;
    to.center = from._landscape.center;
}
void OrientationBoxColliderOverride::CopyPortraitData(OrientationBoxColliderOverride& from, eng::BoxCollider& to) {
    to.size = from._portrait.size;
    to.center = from._portrait.center;
}
// Captures the collider's current shape as the landscape data, and the portrait data is kept.
void OrientationBoxColliderOverride::CopyLandscapeData(eng::BoxCollider& from, OrientationBoxColliderOverride& to) {
    to._landscape.size = from.size;
    to._landscape.center = from.center;
}
void OrientationBoxColliderOverride::CopyPortraitData(eng::BoxCollider& from, OrientationBoxColliderOverride& to) {
    to._portrait.size = from.size;
    to._portrait.center = from.center;
}

// ---- sphere collider ----

void OrientationSphereColliderOverride::SphereColliderInfo::Reflect(eng::TypeBuilder<SphereColliderInfo>& t) {
    t.Field("center", &SphereColliderInfo::center).Field("radius", &SphereColliderInfo::radius);
}

void OrientationSphereColliderOverride::Reflect(eng::TypeBuilder<OrientationSphereColliderOverride>& t) {
    t.Base<eng::Behaviour>()
        .Field("_portrait", &OrientationSphereColliderOverride::_portrait)
        .Field("_landscape", &OrientationSphereColliderOverride::_landscape)
        .Field("_saveDirectlyOnTemplate", &OrientationSphereColliderOverride::_saveDirectlyOnTemplate);
}

void OrientationSphereColliderOverride::OnEnable() { _collider = GetComponent<eng::SphereCollider>(); }

eng::SphereCollider* OrientationSphereColliderOverride::collider() {
    if (!_collider) _collider = GetComponent<eng::SphereCollider>();
    return _collider.get();
}

bool OrientationSphereColliderOverride::Matches(const SphereColliderInfo& info) {
    const eng::SphereCollider* c = collider();
    return c && c->radius == info.radius && SameVector(c->center, info.center);
}

// Carries over the same two values that Matches compares, so right after this copy onto the
// component's own collider the landscape check holds for ordinary finite numbers.
void OrientationSphereColliderOverride::CopyLandscapeData(OrientationSphereColliderOverride& from, eng::SphereCollider& to) {
    to.radius = from._landscape.radius;
    to.center = from._landscape.center;
}
void OrientationSphereColliderOverride::CopyPortraitData(OrientationSphereColliderOverride& from, eng::SphereCollider& to) {
    to.radius = from._portrait.radius;
    to.center = from._portrait.center;
}
void OrientationSphereColliderOverride::CopyLandscapeData(eng::SphereCollider& from, OrientationSphereColliderOverride& to) {
    to._landscape.radius = from.radius;
    to._landscape.center = from.center;
}
void OrientationSphereColliderOverride::CopyPortraitData(eng::SphereCollider& from, OrientationSphereColliderOverride& to) {
    to._portrait.radius = from.radius;
    to._portrait.center = from.center;
}

// ---- camera ----

void OrientationCameraOverride::CameraData::Reflect(eng::TypeBuilder<CameraData>& t) {
    t.Field("nearClipPlane", &CameraData::nearClipPlane).Field("farClipPlane", &CameraData::farClipPlane);
}

void OrientationCameraOverride::Reflect(eng::TypeBuilder<OrientationCameraOverride>& t) {
    t.Base<eng::Behaviour>()
        .Field("_portrait", &OrientationCameraOverride::_portrait)
        .Field("_landscape", &OrientationCameraOverride::_landscape)
        .Field("_saveDirectlyOnTemplate", &OrientationCameraOverride::_saveDirectlyOnTemplate);
}

void OrientationCameraOverride::OnEnable() { _camera = GetComponent<eng::Camera>(); }

// Same on-demand lookup as for the renderer and the colliders; null when the object has no camera.
eng::Camera* OrientationCameraOverride::camera() {
    if (!_camera) _camera = GetComponent<eng::Camera>();
    return _camera.get();
}

// Both clip planes must be exactly equal, with no tolerance, so a value that was recomputed with a
// small rounding difference counts as a mismatch.
bool OrientationCameraOverride::Matches(const CameraData& data) {
    const eng::Camera* c = camera();
    return c && c->nearClipPlane == data.nearClipPlane && c->farClipPlane == data.farClipPlane;
}

// The concrete components are registered here one by one. Their shared bases,
// OrientationOverrideBase and the property template, have no entry, so a new component needs a
// line of its own.
ENG_REGISTER_TYPE(OrientationTransformOverride);
ENG_REGISTER_TYPE(OrientationVisibilityOverride);
ENG_REGISTER_TYPE(OrientationMaterialOverride);
ENG_REGISTER_TYPE(OrientationMaterialFloatPropertyOverride);
ENG_REGISTER_TYPE(OrientationMaterialVector3PropertyOverride);
ENG_REGISTER_TYPE(OrientationBoxColliderOverride);
ENG_REGISTER_TYPE(OrientationSphereColliderOverride);
ENG_REGISTER_TYPE(OrientationCameraOverride);
