#pragma once
// Static forwarders of progress telemetry to the subscription service. Each
// is sent only while a profile is signed in (VelmoraSession) and the service
// supports telemetry; otherwise it is dropped without a message.
//
// Recorded keeps every call the game made, in order, as one line of text,
// sent or dropped, so a run can be read back.
#include <string>
#include <vector>

class VelmoraTelemetry {
public:
    static bool CanSubmitTelemetry();

    static void LogNewGameStarted();
    static void LogFirstTimeUserExperienceStarted();
    static void LogFirstTimeUserExperienceStepCompleted(int step, const std::string& stepName);
    static void LogFirstTimeUserExperienceCompleted();
    static void LogGameCompleted();
    static void LogProgressCheckpointComplete(int checkpointNumber, const std::string& checkpointName,
                                              const std::string& checkpointType, const std::string& extra);

    static const std::vector<std::string>& Recorded();
};
