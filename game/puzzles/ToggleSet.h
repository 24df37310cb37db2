#pragma once
// A group of objects shown and hidden together by position: shown at their
// parent's origin, hidden at inactivePosition. They are never deactivated.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }

class ToggleSet : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ToggleSet>& t);

    std::vector<eng::Ref<eng::Transform>> targets;
    eng::Vector3 inactivePosition{0.0f};

    void Show();
    void Hide();

    void Awake() override;
};

class ToggleController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ToggleController>& t);

    std::vector<eng::Ref<ToggleSet>> toggleSets;

    void HideAll();
    void ShowAll();
    // Hides every set but the one at index, then shows it. An index outside
    // the list is logged and changes nothing.
    void ShowOnly(int index);
    void ShowOnly_0() { ShowOnly(0); }
    void ShowOnly_1() { ShowOnly(1); }
    void ShowOnly_2() { ShowOnly(2); }
    void ShowOnly_3() { ShowOnly(3); }
};
