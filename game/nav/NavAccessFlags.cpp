/*
 * Registers the names and values of both access enums for reflection.
 */
#include "game/nav/NavAccessFlags.h"

#include "engine/reflect/Enum.h"

ENG_REGISTER_ENUM(NavAccessFlags, {{"None", NavAccessFlags::None},
                                   {"Player", NavAccessFlags::Player},
                                   {"Crow", NavAccessFlags::Crow},
                                   {"Totem", NavAccessFlags::Totem},
                                   {"Autowalker", NavAccessFlags::Autowalker},
                                   {"NotBlocked", NavAccessFlags::NotBlocked},
                                   {"CrowGrounded", NavAccessFlags::CrowGrounded}});

// Each value is made of access bits: Walls 26 is Crow 2, Autowalker 8 and NotBlocked 16, and
// Floors 63 is all six. Stairs and Ladder are both 17, so the number alone cannot tell them apart.
ENG_REGISTER_ENUM(NavAccessCombination, {{"Floors", NavAccessCombination::Floors},
                                         {"Walls", NavAccessCombination::Walls},
                                         {"Stairs", NavAccessCombination::Stairs},
                                         {"Ladder", NavAccessCombination::Ladder},
                                         {"Holes", NavAccessCombination::Holes},
                                         {"NoTotem", NavAccessCombination::NoTotem}});
