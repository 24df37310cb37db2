#pragma once
// The party event's date window. The check answers false whatever the
// window holds, so every party feature that asks it stays dormant.
#include <string>

#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class AnniversaryDateChecker : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnniversaryDateChecker>& t);

    enum class TestDateCheat { Default = 0, AlwaysPass = 1, AlwaysFail = 2 };

    std::string fromDate = "11/03/2019";
    std::string toDate = "22/03/2019";
    std::string DATE_FORMAT = "dd/MM/yyyy";
    TestDateCheat test = TestDateCheat::Default;

    bool CheckDateInRange() const { return false; }
};
