#pragma once
// One navigation reconfiguration that a mover opens and closes. It closes
// only what it opened, so a stop or a restart never leaves the scene's count
// of open reconfigurations raised (taps would keep picking stale links).
namespace eng { class GameObject; }

class NavBracket {
public:
    void Open(eng::GameObject* moving);
    void Close();
    bool isOpen() const { return _open; }
    // Opens and at once closes one, for a piece set in place in one step.
    static void Pulse(eng::GameObject* moving);

private:
    bool _open = false;
};
