#pragma once
// The anniversary event's date range. The check answers false whatever the
// fields hold, so every party decoration and hat stays dormant.
#include <string>

#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class AnniversaryDateChecker : public eng::Behaviour {
public:
    enum class TestDateCheat { Default = 0, AlwaysPass = 1, AlwaysFail = 2 };

    static void Reflect(eng::TypeBuilder<AnniversaryDateChecker>& t);

    std::string fromDate = "11/03/2019";
    std::string toDate = "22/03/2019";
    std::string DATE_FORMAT = "dd/MM/yyyy";
    TestDateCheat test = TestDateCheat::Default;

    bool CheckDateInRange() const { return false; }
};
