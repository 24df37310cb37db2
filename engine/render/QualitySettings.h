#pragma once
// Rendering quality the back end honours: multisampling and vertical sync.
// Process-wide and resettable.
namespace eng {

class QualitySettings {
public:
    // Samples per pixel: 0 (off), 2, 4 or 8. Other values go down to the
    // next of those (above 8 gives 8).
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    // Vertical blanks to wait per frame, 0 to 4 (clamped).
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static void Reset();
};

} // namespace eng
