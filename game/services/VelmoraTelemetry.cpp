#include "game/services/VelmoraTelemetry.h"

#include "engine/core/Reset.h"

namespace {
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
const eng::ResetRegistration s_reset(100, [] { Calls().clear(); });
} // namespace

void VelmoraTelemetry::LogNewGameStarted() { Calls().push_back("NewGameStarted"); }
void VelmoraTelemetry::LogFirstTimeUserExperienceStarted() { Calls().push_back("FirstTimeUserExperienceStarted"); }
void VelmoraTelemetry::LogFirstTimeUserExperienceStepCompleted(int step, const std::string& stepName) {
    Calls().push_back("FirstTimeUserExperienceStepCompleted " + std::to_string(step) + " " + stepName);
}
void VelmoraTelemetry::LogFirstTimeUserExperienceCompleted() { Calls().push_back("FirstTimeUserExperienceCompleted"); }
void VelmoraTelemetry::LogGameCompleted() { Calls().push_back("GameCompleted"); }
void VelmoraTelemetry::LogProgressCheckpointComplete(int checkpointNumber, const std::string& checkpointName,
                                                     const std::string& checkpointType, const std::string& extra) {
    std::string line = "ProgressCheckpointComplete " + std::to_string(checkpointNumber) + " " + checkpointName + " " +
                       checkpointType;
    if (!extra.empty()) line += " " + extra;
    Calls().push_back(line);
}
const std::vector<std::string>& VelmoraTelemetry::Recorded() { return Calls(); }
