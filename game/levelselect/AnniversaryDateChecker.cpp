/*
 * Exposes the date window, its format and the test setting to level data; the dates are registered
 * as plain strings, with no parsing here.
 */
#include "game/levelselect/AnniversaryDateChecker.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"

// Gives each enumerator its text name; a new enumerator needs its own entry here to have one.
ENG_REGISTER_ENUM(AnniversaryDateChecker::TestDateCheat,
                  {{"Default", AnniversaryDateChecker::TestDateCheat::Default},
                   {"AlwaysPass", AnniversaryDateChecker::TestDateCheat::AlwaysPass},
                   {"AlwaysFail", AnniversaryDateChecker::TestDateCheat::AlwaysFail}});

void AnniversaryDateChecker::Reflect(eng::TypeBuilder<AnniversaryDateChecker>& t) {
    t.Base<eng::Behaviour>()
        .Field("fromDate", &AnniversaryDateChecker::fromDate)
        .Field("toDate", &AnniversaryDateChecker::toDate)
        .Field("DATE_FORMAT", &AnniversaryDateChecker::DATE_FORMAT)
        .Field("test", &AnniversaryDateChecker::test);
}

ENG_REGISTER_TYPE(AnniversaryDateChecker);
