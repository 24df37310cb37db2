/*
 * Declares components that each keep one set of values for portrait and one for landscape, next to
 * the object those values belong to. Each derives from OrientationOverrideBase, which joins the
 * engine's Behaviour to the override interface, and adds a copy interface for each direction it
 * supports. The data checks compare a stored set with the live object, except in the property
 * overrides, where they are constant. Those overrides instead keep two lists of named values that
 * must stay aligned by index, which SyncOverrideArrays restores after an edit. The scene search at
 * the end is independent of all this and works for other component types too.
 */
#pragma once
// The eight orientation override components (transform, visibility,
// material, float and vector material properties, box and sphere collider,
// camera clip planes), the list sync of the property overrides and the
// search over a scene's objects. They are data holders: nothing in the game
// calls their checks or copies; the checks answer from the live object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/orientation/IOrientationOverride.h"

namespace eng {
template <class T> class TypeBuilder;
// These types appear here only behind pointers, references and handles, so a declaration is
// enough. The source file includes the full headers for the code that uses their members.
class BoxCollider;
class Camera;
class Material;
class Renderer;
class SphereCollider;
}

namespace OrientationOverride {
// Two vectors are the same when their squared distance is below this (0.00001 squared, in floats).
constexpr float kVectorEpsilonSq = 9.9999994e-11f;
inline bool SameVector(eng::Vector3 a, eng::Vector3 b) {
    const eng::Vector3 d = a - b;
    return glm::dot(d, d) < kVectorEpsilonSq;
}
} // namespace OrientationOverride

// Base of the components: the owner object and the orientation check.
class OrientationOverrideBase : public eng::Behaviour, public IOrientationOverride {
public:
    // The destroyed test comes first, so a component that is already destroyed yields null instead
    // of asking for its object.
    eng::GameObject* GetOwnerObject() override { return IsDestroyed() ? nullptr : gameObject(); }
};

// Holds a local position, rotation and scale for each orientation. The two copy bases declare
// methods of the same names, and the order of the argument types tells the overloads apart. No
// handle is cached, because the component reaches its transform directly.
class OrientationTransformOverride : public OrientationOverrideBase,
                                     public IOrientationOverrideCopy<OrientationTransformOverride, eng::Transform>,
                                     public IOrientationOverrideCopy<eng::Transform, OrientationTransformOverride> {
public:
    static void Reflect(eng::TypeBuilder<OrientationTransformOverride>& t);
    struct TransformData {
        static void Reflect(eng::TypeBuilder<TransformData>& t);
        // The defaults describe an object with no offset, no rotation and a scale of 1, so a new
        // override matches only a transform left in that state.
        eng::Vector3 localPosition{0.0f};
        eng::Vector3 localEulerAngles{0.0f};
        eng::Vector3 localScale{1.0f};
        void ApplyToTransformValues(eng::Transform&) const {}
        void CopyFromTransformValues(const eng::Transform&) {}
    };
    TransformData _portrait, _landscape;
    bool _saveDirectlyOnTemplate = false;

    bool IsDataPortrait() override { return Matches(_portrait); }
    bool IsDataLandscape() override { return Matches(_landscape); }
    // Both sets must match the live transform, not merely each other. With both positions at (0,
    // 0, 0) and the object moved to (0, 1, 0), the answer is false although the sets are equal.
    bool IsUnnecessary() override { return IsDataPortrait() && IsDataLandscape(); }
    bool IsPortraitDataValid() override { return true; }
    bool IsLandscapeDataValid() override { return true; }
    bool IsSaveDirectlyInTemplate() override { return _saveDirectlyOnTemplate; }
    std::string GetShortName() override { return "[T]"; }
    void CopyLandscapeData(OrientationTransformOverride&, eng::Transform&) override {}
    void CopyPortraitData(OrientationTransformOverride&, eng::Transform&) override {}
    void CopyLandscapeData(eng::Transform&, OrientationTransformOverride&) override {}
    void CopyPortraitData(eng::Transform&, OrientationTransformOverride&) override {}
    void CopyTransformValuesToPortrait() {}
    void CopyTransformValuesToLandscape() {}

private:
    bool Matches(const TransformData& d) const;
};

// Stores whether the object is active in each orientation. It has a copy interface only from the
// component to an object; the stored flags are changed through the setters or by reflection.
class OrientationVisibilityOverride : public OrientationOverrideBase,
                                      public IOrientationOverrideCopy<OrientationVisibilityOverride, eng::GameObject> {
public:
    static void Reflect(eng::TypeBuilder<OrientationVisibilityOverride>& t);
    bool _visibleInPortrait = false;
    bool _visibleInLandscape = false;
    bool _saveDirectlyOnTemplate = false;

    // Compares with the active flag of the component's own object, whereas the copy methods below
    // act on whichever object is passed in.
    bool IsDataPortrait() override { return gameObject()->activeSelf() == _visibleInPortrait; }
    bool IsDataLandscape() override { return gameObject()->activeSelf() == _visibleInLandscape; }
    // Compares the two stored flags and ignores the live object, unlike the transform override. A
    // new component has both flags false and so counts as unnecessary until one of them changes.
    bool IsUnnecessary() override { return _visibleInPortrait == _visibleInLandscape; }
    bool IsPortraitDataValid() override { return true; }
    bool IsLandscapeDataValid() override { return true; }
    bool IsSaveDirectlyInTemplate() override { return _saveDirectlyOnTemplate; }
    std::string GetShortName() override { return "[V]"; }
    // Switches the object passed in according to the flag of the component passed in; the
    // component on which the method is called plays no part.
    void CopyLandscapeData(OrientationVisibilityOverride& from, eng::GameObject& to) override { to.SetActive(from._visibleInLandscape); }
    void CopyPortraitData(OrientationVisibilityOverride& from, eng::GameObject& to) override { to.SetActive(from._visibleInPortrait); }
    bool IsVisibleInPortrait() const { return _visibleInPortrait; }
    bool IsVisibleInLandscape() const { return _visibleInLandscape; }
    void SetVisibleInPortrait(bool v) { _visibleInPortrait = v; }
    void SetVisibleInLandscape(bool v) { _visibleInLandscape = v; }
};

// Stores one material for each orientation and works on the renderer of the same object. The data
// checks and the copies are in the source file.
class OrientationMaterialOverride : public OrientationOverrideBase,
                                    public IOrientationOverrideCopy<OrientationMaterialOverride, eng::Renderer>,
                                    public IOrientationOverrideCopy<eng::Renderer, OrientationMaterialOverride> {
public:
    static void Reflect(eng::TypeBuilder<OrientationMaterialOverride>& t);
    // Shared ownership: a material named here stays alive at least as long as the override refers
    // to it, even when the renderer currently shows the other one.
    std::shared_ptr<eng::Material> _portrait, _landscape;
    bool _saveDirectlyOnTemplate = false;

    bool IsDataPortrait() override;
    bool IsDataLandscape() override;
    // Needs both data checks and no target at once, which never holds.
    bool IsUnnecessary() override { return false; }
    // A side is valid once it has a material. This says nothing about whether the renderer uses
    // it, which is what IsDataPortrait and IsDataLandscape answer.
    bool IsPortraitDataValid() override { return _portrait != nullptr; }
    bool IsLandscapeDataValid() override { return _landscape != nullptr; }
    bool IsSaveDirectlyInTemplate() override { return _saveDirectlyOnTemplate; }
    std::string GetShortName() override { return "[M]"; }
    void CopyLandscapeData(OrientationMaterialOverride& from, eng::Renderer& to) override;
    void CopyPortraitData(OrientationMaterialOverride& from, eng::Renderer& to) override;
    void CopyLandscapeData(eng::Renderer& from, OrientationMaterialOverride& to) override;
    void CopyPortraitData(eng::Renderer& from, OrientationMaterialOverride& to) override;
    void CopyRendererMaterialToPortraitOverride() {}
    void CopyRendererMaterialToLandscapeOverride() {}
    void OnEnable() override;

private:
    // The checks go through this accessor and not through _renderer directly, because the handle
    // may still be empty.
    eng::Renderer* renderer();
    eng::Ref<eng::Renderer> _renderer;
};

// One named material property and its value.
template <class V>
struct PropertyPair {
    // Defined in the class because the pair is a template: each value type gets its own version,
    // with the same two field names.
    static void Reflect(eng::TypeBuilder<PropertyPair>& t) {
        t.Field("propertyName", &PropertyPair::propertyName).Field("propertyValue", &PropertyPair::propertyValue);
    }
    std::string propertyName;
    // The braces give a zero start value for a float as well as for a vector.
    V propertyValue{};
};

// Keeps `other` in step with `active`: as long, and with the same names at
// each index; values of kept entries unchanged, new ones zero.
template <class V>
void SyncOverrideArrays(const std::vector<PropertyPair<V>>& active, std::vector<PropertyPair<V>>& other) {
    // Trimming, filling up and renaming run in this order so that both lists have equal length
    // when the last loop indexes into other. With active a, b, c and other holding x = 1, the
    // result is a = 1, b = 0, c = 0.
    if (other.size() > active.size()) other.resize(active.size());
    for (std::size_t i = other.size(); i < active.size(); ++i) other.push_back({active[i].propertyName, V{}});
    // Values stay with their index, not with their name. If active is reordered from a, b to b, a,
    // then a = 1, b = 2 in the other list becomes b = 1, a = 2.
    for (std::size_t i = 0; i < active.size(); ++i) other[i].propertyName = active[i].propertyName;
}

// Shared part of the float and vector overrides: a material and a list of named values for each
// orientation. Both data checks return true, so the sync check of these components holds in either
// orientation without looking at the material.
template <class V>
class OrientationMaterialPropertyOverride : public OrientationOverrideBase {
public:
    std::shared_ptr<eng::Material> _material;
    std::vector<PropertyPair<V>> _propertyPairsPortrait, _propertyPairsLandscape;

    bool IsDataPortrait() override { return true; }
    bool IsDataLandscape() override { return true; }
    // Without a material there is nothing the pairs could belong to. The lists themselves are not
    // examined.
    bool IsUnnecessary() override { return _material == nullptr; }
    // A side counts as valid as soon as its list has one pair, whatever its name or value.
    bool IsPortraitDataValid() override { return !_propertyPairsPortrait.empty(); }
    bool IsLandscapeDataValid() override { return !_propertyPairsLandscape.empty(); }
    bool IsSaveDirectlyInTemplate() override { return false; }
    std::string GetShortName() override { return "[MP]"; }
    // The edited list leads and the other follows. After a portrait edit the landscape list takes
    // over length and names but keeps its own values; call the method that matches the edited
    // side, since the opposite one would overwrite the edited names.
    void OnPortraitOverridesChanged() { SyncOverrideArrays(_propertyPairsPortrait, _propertyPairsLandscape); }
    void OnLandscapeOverridesChanged() { SyncOverrideArrays(_propertyPairsLandscape, _propertyPairsPortrait); }
    bool IsShaderPropertyValid(const std::string&) const { return false; }
    bool AreOverridePropertyNamesValid(const std::vector<PropertyPair<V>>&) const { return true; }
    void CopyMaterialPropertyValueToPortraitOverride() {}
    void CopyMaterialPropertyValueToLandscapeOverride() {}
};

// Adds reflection and the copies in both directions for float properties. They are here and not in
// the template because the copy interfaces name the concrete class and the material calls differ
// by value type.
class OrientationMaterialFloatPropertyOverride
    : public OrientationMaterialPropertyOverride<float>,
      public IOrientationOverrideCopy<OrientationMaterialFloatPropertyOverride, eng::Material>,
      public IOrientationOverrideCopy<eng::Material, OrientationMaterialFloatPropertyOverride> {
public:
    static void Reflect(eng::TypeBuilder<OrientationMaterialFloatPropertyOverride>& t);
    void CopyLandscapeData(OrientationMaterialFloatPropertyOverride& from, eng::Material& to) override;
    void CopyPortraitData(OrientationMaterialFloatPropertyOverride& from, eng::Material& to) override;
    void CopyLandscapeData(eng::Material& from, OrientationMaterialFloatPropertyOverride& to) override;
    void CopyPortraitData(eng::Material& from, OrientationMaterialFloatPropertyOverride& to) override;
};

// The counterpart for vectors of three components. Materials hold four, so the copies convert on
// the way, and the fourth component does not survive a round trip.
class OrientationMaterialVector3PropertyOverride
    : public OrientationMaterialPropertyOverride<eng::Vector3>,
      public IOrientationOverrideCopy<OrientationMaterialVector3PropertyOverride, eng::Material>,
      public IOrientationOverrideCopy<eng::Material, OrientationMaterialVector3PropertyOverride> {
public:
    static void Reflect(eng::TypeBuilder<OrientationMaterialVector3PropertyOverride>& t);
    void CopyLandscapeData(OrientationMaterialVector3PropertyOverride& from, eng::Material& to) override;
    void CopyPortraitData(OrientationMaterialVector3PropertyOverride& from, eng::Material& to) override;
    void CopyLandscapeData(eng::Material& from, OrientationMaterialVector3PropertyOverride& to) override;
    void CopyPortraitData(eng::Material& from, OrientationMaterialVector3PropertyOverride& to) override;
};

// Stores centre and size of a box collider for each orientation and compares both with a
// tolerance.
class OrientationBoxColliderOverride : public OrientationOverrideBase,
                                       public IOrientationOverrideCopy<OrientationBoxColliderOverride, eng::BoxCollider>,
                                       public IOrientationOverrideCopy<eng::BoxCollider, OrientationBoxColliderOverride> {
public:
    static void Reflect(eng::TypeBuilder<OrientationBoxColliderOverride>& t);
    struct BoxColliderInfo {
        static void Reflect(eng::TypeBuilder<BoxColliderInfo>& t);
        // A new set describes a box of edge length 1 around the object's origin.
        eng::Vector3 center{0.0f};
        eng::Vector3 size{1.0f};
    };
    BoxColliderInfo _portrait, _landscape;
    bool _saveDirectlyOnTemplate = false;

    bool IsDataPortrait() override { return Matches(_portrait); }
    bool IsDataLandscape() override { return Matches(_landscape); }
    bool IsUnnecessary() override { return false; }
    bool IsPortraitDataValid() override { return true; }
    bool IsLandscapeDataValid() override { return true; }
    bool IsSaveDirectlyInTemplate() override { return _saveDirectlyOnTemplate; }
    std::string GetShortName() override { return "[BC]"; }
    // The overloads that take the component first write to the collider; those that take the
    // collider first store its values in the component.
    void CopyLandscapeData(OrientationBoxColliderOverride& from, eng::BoxCollider& to) override;
    void CopyPortraitData(OrientationBoxColliderOverride& from, eng::BoxCollider& to) override;
    void CopyLandscapeData(eng::BoxCollider& from, OrientationBoxColliderOverride& to) override;
    void CopyPortraitData(eng::BoxCollider& from, OrientationBoxColliderOverride& to) override;
    void CopyBoxColliderValuesToPortrait() {}
    void CopyBoxColliderValuesToLandscape() {}
    void OnEnable() override;

private:
    bool Matches(const BoxColliderInfo& info);
    // Gives the cached collider, or looks it up while the handle is empty; the result may be null.
    eng::BoxCollider* collider();
    eng::Ref<eng::BoxCollider> _collider;
};

// The sphere version of the box override, with a radius in place of the size. The radius is
// compared exactly and the centre with a tolerance.
class OrientationSphereColliderOverride
    : public OrientationOverrideBase,
      public IOrientationOverrideCopy<OrientationSphereColliderOverride, eng::SphereCollider>,
      public IOrientationOverrideCopy<eng::SphereCollider, OrientationSphereColliderOverride> {
public:
    static void Reflect(eng::TypeBuilder<OrientationSphereColliderOverride>& t);
    struct SphereColliderInfo {
        static void Reflect(eng::TypeBuilder<SphereColliderInfo>& t);
        // A new set describes a sphere of radius 1 around the object's origin.
        eng::Vector3 center{0.0f};
        float radius = 1.0f;
    };
    SphereColliderInfo _portrait, _landscape;
    bool _saveDirectlyOnTemplate = false;

    bool IsDataPortrait() override { return Matches(_portrait); }
    bool IsDataLandscape() override { return Matches(_landscape); }
    bool IsUnnecessary() override { return false; }
    bool IsPortraitDataValid() override { return true; }
    bool IsLandscapeDataValid() override { return true; }
    bool IsSaveDirectlyInTemplate() override { return _saveDirectlyOnTemplate; }
    std::string GetShortName() override { return "[SC]"; }
    void CopyLandscapeData(OrientationSphereColliderOverride& from, eng::SphereCollider& to) override;
    void CopyPortraitData(OrientationSphereColliderOverride& from, eng::SphereCollider& to) override;
    void CopyLandscapeData(eng::SphereCollider& from, OrientationSphereColliderOverride& to) override;
    void CopyPortraitData(eng::SphereCollider& from, OrientationSphereColliderOverride& to) override;
    void CopySphereColliderValuesToPortrait() {}
    void CopySphereColliderValuesToLandscape() {}
    void OnEnable() override;

private:
    bool Matches(const SphereColliderInfo& info);
    eng::SphereCollider* collider();
    eng::Ref<eng::SphereCollider> _collider;
};

// Stores the near and far clip plane of a camera for each orientation; the other camera settings
// are neither stored nor compared.
class OrientationCameraOverride : public OrientationOverrideBase,
                                  public IOrientationOverrideCopy<OrientationCameraOverride, eng::Camera>,
                                  public IOrientationOverrideCopy<eng::Camera, OrientationCameraOverride> {
public:
    static void Reflect(eng::TypeBuilder<OrientationCameraOverride>& t);
    struct CameraData {
        static void Reflect(eng::TypeBuilder<CameraData>& t);
        // With both planes at zero, an override that was never filled in does not match a camera
        // whose clip planes are set to anything else.
        float nearClipPlane = 0.0f;
        float farClipPlane = 0.0f;
        void ApplyToCameraValues(eng::Camera&) const {}
        void CopyFromCameraValues(const eng::Camera&) {}
    };
    CameraData _portrait, _landscape;
    bool _saveDirectlyOnTemplate = false;

    bool IsDataPortrait() override { return Matches(_portrait); }
    bool IsDataLandscape() override { return Matches(_landscape); }
    bool IsUnnecessary() override { return false; }
    bool IsPortraitDataValid() override { return true; }
    bool IsLandscapeDataValid() override { return true; }
    bool IsSaveDirectlyInTemplate() override { return _saveDirectlyOnTemplate; }
    std::string GetShortName() override { return "[C]"; }
    void CopyLandscapeData(OrientationCameraOverride&, eng::Camera&) override {}
    void CopyPortraitData(OrientationCameraOverride&, eng::Camera&) override {}
    void CopyLandscapeData(eng::Camera&, OrientationCameraOverride&) override {}
    void CopyPortraitData(eng::Camera&, OrientationCameraOverride&) override {}
    void CopyCameraDataToPortraitOverride() {}
    void CopyCameraDataToLandscapeOverride() {}
    void OnEnable() override;

private:
    // Not const, because it fetches the camera through the accessor below, which may fill the
    // cached handle.
    bool Matches(const CameraData& data);
    eng::Camera* camera();
    eng::Ref<eng::Camera> _camera;
};

namespace OrientationUtils {
// The components of type T under each root of the scene, inactive objects included, root by root.
template <class T>
std::vector<T*> FindObjectsOfTypeIncludingInactive(const eng::Scene& scene) {
    std::vector<T*> found;
    // An explicit stack replaces recursion, so a deep hierarchy does not use up the call stack. It
    // is declared outside the loop so that its memory is reused from root to root.
    std::vector<const eng::Transform*> stack;
    for (const eng::GameObject* root : scene.roots()) {
        // Starts the walk of this root with its transform as the only entry.
        stack.assign(1, root->transform());
        while (!stack.empty()) {
            const eng::Transform* t = stack.back();
            stack.pop_back();
            // The cast accepts classes derived from T as well, so T may be a shared base such as
            // OrientationOverrideBase. Components already marked as destroyed are left out, and an
            // object with several matching components contributes each of them.
            for (auto& c : t->gameObject()->components())
                if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) found.push_back(typed);
            const auto& children = t->children();
            // Children are pushed last to first so that the first is taken next. For children A
            // and B the stack receives B, then A; A is popped and its own children go on top of B,
            // so the whole branch of A is listed before B.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
    }
    // The pointers do not own the components, so they must not be used after a component has been
    // freed. The list is empty when nothing matches.
    return found;
}
} // namespace OrientationUtils
