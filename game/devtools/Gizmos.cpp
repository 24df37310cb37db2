/*
 * Records draw calls in one shared set of lists, which callers read back through the const
 * accessors. Lines and sphere centres are transformed as they are recorded, while cubes keep a
 * copy of the matrix for the reader to apply. RunPass only adds to the lists, so Clear has to come
 * first when a single pass is wanted.
 */
#include "game/devtools/Gizmos.h"

#include "engine/core/Reset.h"
#include "engine/scene/World.h"

eng::Color Gizmos::color = eng::Color::White();
eng::Matrix4x4 Gizmos::matrix = eng::Matrix4x4(1.0f);

namespace {
struct Drawn {
    std::vector<Gizmos::Line> lines;
    std::vector<Gizmos::Cube> cubes;
    std::vector<Gizmos::Sphere> spheres;
    std::vector<Gizmos::Icon> icons;
};
Drawn& S() {
    // Built on first use, so drawing works even from another file's static initialisation.
    static Drawn drawn;
    return drawn;
}
const eng::ResetRegistration s_reset(100, [] { Gizmos::Clear(); });

// The fourth component of 1 makes the matrix's translation count.
eng::Vector3 Apply(eng::Vector3 p) { return eng::Vector3(Gizmos::matrix * eng::Vector4(p, 1.0f)); }
} // namespace

void Gizmos::DrawLine(eng::Vector3 from, eng::Vector3 to) { S().lines.push_back({Apply(from), Apply(to), color}); }
void Gizmos::DrawWireCube(eng::Vector3 center, eng::Vector3 size) { S().cubes.push_back({center, size, color, true, matrix}); }
void Gizmos::DrawCube(eng::Vector3 center, eng::Vector3 size) { S().cubes.push_back({center, size, color, false, matrix}); }
void Gizmos::DrawSphere(eng::Vector3 center, float radius) { S().spheres.push_back({Apply(center), radius, color}); }
void Gizmos::DrawIcon(eng::Vector3 position, const std::string& name) { S().icons.push_back({position, name, color}); }

const std::vector<Gizmos::Line>& Gizmos::lines() { return S().lines; }
const std::vector<Gizmos::Cube>& Gizmos::cubes() { return S().cubes; }
const std::vector<Gizmos::Sphere>& Gizmos::spheres() { return S().spheres; }
const std::vector<Gizmos::Icon>& Gizmos::icons() { return S().icons; }

void Gizmos::Clear() {
    S() = Drawn{};
    color = eng::Color::White();
    matrix = eng::Matrix4x4(1.0f);
}

void Gizmos::RunPass() {
    for (eng::Component* c : eng::World::Get().FindObjectsOfType<eng::Component>())
        if (auto* drawer = dynamic_cast<IGizmoDrawer*>(c)) drawer->OnDrawGizmos();
}
