#pragma once
// Static forwarders of progress telemetry to the subscription service.
//
// Stand-in: nothing is sent yet; each call is kept, in order, as one line of text (Recorded).
#include <string>
#include <vector>

class VelmoraTelemetry {
public:
    static void LogNewGameStarted();
    static void LogFirstTimeUserExperienceStarted();
    static void LogFirstTimeUserExperienceStepCompleted(int step, const std::string& stepName);
    static void LogFirstTimeUserExperienceCompleted();
    static void LogGameCompleted();
    static void LogProgressCheckpointComplete(int checkpointNumber, const std::string& checkpointName,
                                              const std::string& checkpointType, const std::string& extra);

    static const std::vector<std::string>& Recorded();
};
