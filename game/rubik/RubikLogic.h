#pragma once
// A cube of small cubes turned one face at a time by four face rotators
// (right, left, up, down). A face's cubes ride on its rotatable while it turns
// and return to the container on the whole-unit grid once every face rests;
// the other faces are locked meanwhile.
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }
class Rotatable;

class RubikLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RubikLogic>& t);

    std::vector<eng::Ref<eng::Transform>> cubes;
    eng::Ref<Rotatable> rotatorR;
    eng::Ref<Rotatable> rotatorL;
    eng::Ref<Rotatable> rotatorU;
    eng::Ref<Rotatable> rotatorD;
    eng::Ref<eng::Transform> container;

    // The cubes of one face by world position now: smallest z, smallest x,
    // largest y, smallest y. Membership is by exact equality with the extreme.
    std::vector<eng::Transform*> GetCubesR() const;
    std::vector<eng::Transform*> GetCubesL() const;
    std::vector<eng::Transform*> GetCubesU() const;
    std::vector<eng::Transform*> GetCubesD() const;
    void ResetCubes();

    // Whole units per axis, halves to even.
    static eng::Vector3 GridPosition(eng::Vector3 local);
    // Multiples of 90 degrees per axis, halves to even.
    static eng::Vector3 GridAngles(eng::Vector3 euler);

    bool faceActive(int face) const { return _active[face]; }

    void Update() override;

private:
    enum Face { R, L, U, D, kFaces };
    Rotatable* rotator(int face) const;
    std::vector<eng::Transform*> CubesOf(int face) const;
    static void PutOnGrid(eng::Transform* cube, eng::Transform* parent);

    std::array<bool, kFaces> _active{};
    bool _reported = false;
};
