/*
 * Turns the faces of a cube built from small cubes. When a rotator starts to move, Update locks
 * the other three, picks that face's cubes by world position and hangs them under the rotator;
 * _active remembers that this was done. When all four rest, the cubes go back to the container,
 * rounded to the grid, and dragging is allowed again. The rounding also serves the next pick,
 * because a face is found by exactly equal coordinates.
 */
#include "game/rubik/RubikLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/pieces/Rotatable.h"

namespace {

// One pass in array order; a new extreme empties the list, an equal one joins.
template <class Key, class Better>
std::vector<eng::Transform*> Extreme(const std::vector<eng::Ref<eng::Transform>>& cubes, Key key, Better better) {
    std::vector<eng::Transform*> found;
    float extreme = 0.0f;
    for (const auto& ref : cubes) {
        eng::Transform* cube = ref.get();
        if (!cube) continue;
        const float value = key(cube->position());
        // The empty test lets the first cube set the extreme, so the starting 0 is never compared.
        // With Less and keys 1, 0, 0, the 1 opens the list, the first 0 replaces it and the second
        // 0 joins.
        if (found.empty() || better(value, extreme)) {
            found.clear();
            extreme = value;
            found.push_back(cube);
        } else if (value == extreme) {
            found.push_back(cube);
        }
    }
    return found;
}

bool Less(float a, float b) { return a < b; }
bool Greater(float a, float b) { return a > b; }

} // namespace

void RubikLogic::Reflect(eng::TypeBuilder<RubikLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("cubes", &RubikLogic::cubes)
        .Field("rotatorR", &RubikLogic::rotatorR)
        .Field("rotatorL", &RubikLogic::rotatorL)
        .Field("rotatorU", &RubikLogic::rotatorU)
        .Field("rotatorD", &RubikLogic::rotatorD)
        .Field("container", &RubikLogic::container);
}

std::vector<eng::Transform*> RubikLogic::GetCubesR() const {
    return Extreme(cubes, [](eng::Vector3 p) { return p.z; }, Less);
}
std::vector<eng::Transform*> RubikLogic::GetCubesL() const {
    return Extreme(cubes, [](eng::Vector3 p) { return p.x; }, Less);
}
std::vector<eng::Transform*> RubikLogic::GetCubesU() const {
    return Extreme(cubes, [](eng::Vector3 p) { return p.y; }, Greater);
}
std::vector<eng::Transform*> RubikLogic::GetCubesD() const {
    return Extreme(cubes, [](eng::Vector3 p) { return p.y; }, Less);
}

std::vector<eng::Transform*> RubikLogic::CubesOf(int face) const {
    switch (face) {
    case R: return GetCubesR();
    case L: return GetCubesL();
    case U: return GetCubesU();
    // D shares this branch with every value that is not R, L or U.
    default: return GetCubesD();
    }
}

Rotatable* RubikLogic::rotator(int face) const {
    switch (face) {
    case R: return rotatorR.get();
    case L: return rotatorL.get();
    case U: return rotatorU.get();
    default: return rotatorD.get();
    }
}

eng::Vector3 RubikLogic::GridPosition(eng::Vector3 local) { return eng::math::RoundHalfEven(local); }

// For example, 100 / 90 is about 1.1 and gives 90, while 135 / 90 is exactly 1.5, goes to the even
// 2 and gives 180.
eng::Vector3 RubikLogic::GridAngles(eng::Vector3 euler) { return 90.0f * eng::math::RoundHalfEven(euler / 90.0f); }

void RubikLogic::PutOnGrid(eng::Transform* cube, eng::Transform* parent) {
    // The parent comes first because the position and angles rounded below are relative to it.
    cube->SetParent(parent, true);
    cube->SetLocalPosition(GridPosition(cube->localPosition()));
    cube->SetLocalEulerAngles(GridAngles(cube->localEulerAngles()));
}

void RubikLogic::ResetCubes() {
    for (const auto& ref : cubes)
        if (eng::Transform* cube = ref.get()) PutOnGrid(cube, container.get());
}

void RubikLogic::Update() {
    // All four rotators are checked before anything moves, since the loops below use them without
    // a null test.
    for (int face = 0; face < kFaces; ++face)
        if (!rotator(face)) {
            if (!_reported) D::Error("RubikLogic on \"" + gameObject()->name() + "\" lacks a face rotator; the cube stays still");
            _reported = true;
            return;
        }
    for (int face = 0; face < kFaces; ++face) {
        Rotatable* turning = rotator(face);
        if (turning->isStationary()) continue;
        // The first moving face in the order R, L, U, D decides the frame.
        if (_active[face]) return;
        for (int other = 0; other < kFaces; ++other)
            if (other != face) rotator(other)->DisableDrag();
        _active[face] = true;
        // The cubes are chosen once, at the start of the turn. Choosing again halfway would go
        // wrong, as the turning cubes no longer share one extreme coordinate.
        for (eng::Transform* cube : CubesOf(face)) PutOnGrid(cube, turning->transform());
        return;
    }
    // All four rest: settle at most one face a frame, then free them all.
    for (int face = 0; face < kFaces; ++face)
        if (_active[face]) {
            _active[face] = false;
            // This takes back every cube in the list, not just those of the face that stopped.
            ResetCubes();
            break;
        }
    for (int face = 0; face < kFaces; ++face) rotator(face)->EnableDrag();
}

ENG_REGISTER_TYPE(RubikLogic);
