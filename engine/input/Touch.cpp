/*
 * Registers the touch phases with reflection and converts between a phase and its name. Parsing
 * compares against TouchPhaseName, so those two share one spelling, while the registration lists
 * its names separately and must be kept in step.
 */
#include "engine/input/Touch.h"

#include <strings.h>

#include "engine/reflect/Enum.h"

namespace eng {

ENG_REGISTER_ENUM(TouchPhase, {{"Began", TouchPhase::Began},
                               {"Moved", TouchPhase::Moved},
                               {"Stationary", TouchPhase::Stationary},
                               {"Ended", TouchPhase::Ended},
                               {"Canceled", TouchPhase::Canceled}});

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    // Reached for a value outside the enum, such as one cast from an int.
    return "?";
}

bool ParseTouchPhase(const char* name, TouchPhase& out) {
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                         TouchPhase::Canceled}) {
        if (strcasecmp(name, TouchPhaseName(p)) == 0) {
            out = p;
            return true;
        }
    }
    // out is left untouched when no name matches.
    return false;
}

} // namespace eng
