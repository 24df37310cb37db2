#pragma once
// Gives the pieces under a transform a private copy of a shared material, so
// that run-time changes (clip planes, glow, panning) reach those pieces alone.
// At awake: the copy is made, handed to the texture panner, and put in place
// of the shared material on every renderer and pressure-switch plate among
// the active objects under parentToSearch (itself included).
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng { template <class T> class TypeBuilder; }
class TexturePanner;

class MaterialInstantiator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MaterialInstantiator>& t);

    std::shared_ptr<eng::Material> materialToSearchFor;
    eng::Ref<eng::Transform> parentToSearch; // own transform when unset
    eng::Ref<TexturePanner> texturePanner;   // optional
    bool debugMe = false;                    // changes nothing

    // The private copy; null when materialToSearchFor is unset.
    const std::shared_ptr<eng::Material>& instantiatedMaterial() const { return _instantiatedMaterial; }

    // Appended to the shared material's name to name the copy.
    static constexpr const char* kCopySuffix = "_MaterialInstantiator";

    void Awake() override;

private:
    std::shared_ptr<eng::Material> _instantiatedMaterial;
};
