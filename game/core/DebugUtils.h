#pragma once
// Assertions that mark what level data is expected to meet. They do nothing
// in this build.
namespace eng {
class GameObject;
}

class DebugUtils {
public:
    static void DebugAssert(bool condition);
    static void DebugAssert(bool condition, const eng::GameObject* gameObject);
    // Kept for the authoring tools; nothing reads it.
    static inline bool warnInsteadOfAssert = true;
};
