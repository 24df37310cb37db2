#pragma once
// Event names that more than one layer posts or stops.
#include <string>

namespace AudioEventNames {
// The looping sound of a water section, stopped scene-wide by the scene audio.
inline const std::string waterStreamLoop = "World/WaterStream/Loop";
// The loop of a turning water wheel.
inline const std::string waterWheelLoop = "World/Movers/WaterWheel/Loop";
} // namespace AudioEventNames
