#pragma once
// A party hat's trigger: outside the event's dates, or with the party
// setting off, it switches its own object off when it wakes. While its
// object is inactive a trigger request does nothing.
#include "engine/core/Ref.h"
#include "game/triggers/ProximityTrigger.h"

namespace eng { template <class T> class TypeBuilder; }

class AnniversaryDateChecker;

class HatTrigger : public ProximityTrigger {
public:
    static void Reflect(eng::TypeBuilder<HatTrigger>& t);
    static inline const std::string s_hatIconTexture = "IconQuestion";

    eng::Ref<AnniversaryDateChecker> anniversaryDateChecker;

    void Awake() override;
    void Trigger() override;
};
