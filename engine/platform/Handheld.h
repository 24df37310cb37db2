#pragma once
// Device vibration. This machine has no motor: a vibration is only counted.
namespace eng {

class Handheld {
public:
    static void Vibrate();
    static int vibrations();
    static void Reset();
};

} // namespace eng
