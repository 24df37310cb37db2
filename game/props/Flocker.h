#pragma once
// A bird of a flock: it follows its leader at a distance, turning and
// speeding up within limits, flies in the plane through its start point
// across the flock head's right vector, sways sideways on a sine and banks
// back toward level. The head of the flock (no leader) is moved by others.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class Flocker : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Flocker>& t);
    eng::Ref<Flocker> leader;
    float followDist = 5.0f;
    float acceleration = 2.0f;
    float maxSpeed = 10.0f;
    float maxTurnRate = 90.0f;   // degrees a second
    float maxRollRate = 720.0f;  // degrees a second
    float sidewaysMovementPeriod = 4.0f;
    float sidewaysMovementAmplitude = 0.5f;
    eng::Vector3 _heading{0.0f, 0.0f, 1.0f};
    float _speed = 0.0f;
    eng::Vector3 _right{1.0f, 0.0f, 0.0f};
    float _roll = 0.0f;
    eng::Vector3 _startPos{0.0f};
    float _flightTime = 0.0f;
    bool _gotInitialRoll = false;

    // The world right vector of the head of the flock. Leader links that
    // run in a circle have no head: the last bird before the circle closes serves.
    eng::Vector3 GetRight() const;

    void Start() override;
    void Update() override;
};
