#pragma once
// A room cycle without cameras: the current and the next room roots stand at
// the active position, every other room is parked apart.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class NSidedRegions : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedRegions>& t);

    int GetIndexBelow(int index) const;
    int GetIndexAbove(int index) const;

    void Start() override;
    void LateUpdate() override;

    eng::Vector3 _activePosition{0.0f};
    eng::Vector3 _inactivePosition{60.0f, 60.0f, 60.0f};
    eng::Vector3 _forwardWS{0.0f};
    eng::Vector3 _leftWS{0.0f};
    std::vector<eng::Ref<eng::Transform>> rooms;
    std::vector<eng::Ref<eng::Transform>> _roomForwards;
    int _currentIndex = 0;
    int _nextIndex = 1;

private:
    void Step();
};
