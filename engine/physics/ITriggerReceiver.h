#pragma once
// Implemented by a behaviour that wants to hear when a collider of its object
// (or of the bodies its rigid body carries) starts, keeps and stops
// overlapping another collider, where at least one of the two is a trigger.
// The calls come from the fixed step; an exit also comes at once when either
// collider is disabled, deactivated or destroyed.
namespace eng {

class Collider;

class ITriggerReceiver {
public:
    virtual ~ITriggerReceiver() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace eng
