/*
 * Turns scene transforms into plane and matrix properties of materials. ClipOrigin and
 * ShaderValueIncrement build a whole plane with d = dot(n, position), while the two follow
 * behaviours read the plane already in the material and replace only its d. CopyOf looks the
 * instantiator's copy up again on each call, so the per-frame writers pick it up once it exists,
 * whereas ShaderRotationMatrixSetter has a single chance at start.
 */
#include "game/fx/ShaderPlanes.h"

#include "engine/scene/Reflect.h"
#include "game/fx/MaterialInstantiator.h"

namespace {

// The pointer is borrowed and may be null, so callers test it and use it within the same call.
eng::Material* CopyOf(const eng::Ref<MaterialInstantiator>& inst) {
    return inst ? inst->instantiatedMaterial().get() : nullptr;
}

// Keeps the normal of the named plane and gives it a new d; the plane as written.
eng::Vector4 MovePlane(eng::Material& copy, const std::string& name, float d) {
    // Only w changes, so the material must already hold the wanted normal: (0, 1, 0, 3) moved to 5
    // becomes (0, 1, 0, 5).
    eng::Vector4 plane = copy.GetVector(name);
    plane.w = d;
    copy.SetVector(name, plane);
    return plane;
}

} // namespace

void ClipOrigin::Reflect(eng::TypeBuilder<ClipOrigin>& t) {
    t.Base<eng::Behaviour>()
        .Field("clipMaterial", &ClipOrigin::clipMaterial)
        .Field("clipPlanePropertyName", &ClipOrigin::clipPlanePropertyName);
}

void ClipOrigin::LateUpdate() {
    if (!clipMaterial) return;
    // A unit normal makes d the signed distance from the world origin: forward (0, 1, 0) at height
    // 2 gives (0, 1, 0, 2).
    const eng::Vector3 n = eng::math::Normalized(transform()->forward());
    clipMaterial->SetVector(clipPlanePropertyName,
                            {n.x, n.y, n.z, eng::math::Dot(n, transform()->position())});
}

void ClipPlaneFollow::Reflect(eng::TypeBuilder<ClipPlaneFollow>& t) {
    t.Base<eng::Behaviour>()
        .Field("materialInstantiator", &ClipPlaneFollow::materialInstantiator)
        .Field("followThis", &ClipPlaneFollow::followThis)
        .Field("planeParameterName", &ClipPlaneFollow::planeParameterName)
        .Field("useLocalY", &ClipPlaneFollow::useLocalY);
}

void ClipPlaneFollow::Start() {
    if (planeParameterName.empty()) planeParameterName = "_Plane";
}

void ClipPlaneFollow::LateUpdate() {
    eng::Material* copy = CopyOf(materialInstantiator);
    if (!copy || !followThis) return;
    const float height = useLocalY ? followThis->localPosition().y : followThis->position().y;
    plane = MovePlane(*copy, planeParameterName, height);
}

void FogPlaneFollow::Reflect(eng::TypeBuilder<FogPlaneFollow>& t) {
    t.Base<eng::Behaviour>()
        .Field("materialInstantiator", &FogPlaneFollow::materialInstantiator)
        .Field("followThis", &FogPlaneFollow::followThis);
}

void FogPlaneFollow::LateUpdate() {
    eng::Material* copy = CopyOf(materialInstantiator);
    if (!copy || !followThis) return;
    // The negated height suits a downward normal: with (0, -1, 0) kept and the object at y = 3, d
    // is -3.
    plane = MovePlane(*copy, "_Plane", -followThis->position().y);
}

void ShaderValueIncrement::Reflect(eng::TypeBuilder<ShaderValueIncrement>& t) {
    t.Base<eng::Behaviour>().Field("materials", &ShaderValueIncrement::materials);
}

void ShaderValueIncrement::Apply() {
    const eng::Vector3 u = transform()->up();
    // Normal and d are negated together, so the plane still passes through this object.
    const eng::Vector4 plane{-u.x, -u.y, -u.z, -eng::math::Dot(u, transform()->position())};
    for (const auto& m : materials)
        if (m) m->SetVector("_Plane", plane);
}

void ShaderRotationMatrixSetter::Reflect(eng::TypeBuilder<ShaderRotationMatrixSetter>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetTransform", &ShaderRotationMatrixSetter::targetTransform)
        .Field("material", &ShaderRotationMatrixSetter::material)
        .Field("materialInstantiator", &ShaderRotationMatrixSetter::materialInstantiator);
}

void ShaderRotationMatrixSetter::Start() {
    // Nothing retries later, so a target missing now leaves both materials without the matrix.
    if (!targetTransform) return;
    const eng::Matrix4x4 m = targetTransform->worldToLocalMatrix();
    if (material) material->SetMatrix("_NewRotation", m);
    if (eng::Material* copy = CopyOf(materialInstantiator)) copy->SetMatrix("_NewRotation", m);
}

ENG_REGISTER_TYPE(ClipOrigin);
ENG_REGISTER_TYPE(ClipPlaneFollow);
ENG_REGISTER_TYPE(FogPlaneFollow);
ENG_REGISTER_TYPE(ShaderValueIncrement);
ENG_REGISTER_TYPE(ShaderRotationMatrixSetter);
