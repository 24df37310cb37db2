#pragma once
// A component that the scene root tells every frame whether it is on screen
// (the crows, whose library sits above the root's).
class IOnScreenReceiver {
public:
    virtual ~IOnScreenReceiver() = default;
    virtual void SetOnScreen(bool onScreen) = 0;
};
