/*
 * Each Log method builds a line of text and a record and passes both to Send, which stores the
 * line first and then forwards the record if the gate allows it. The gate is asked afresh on each
 * call, so a sign-in or a change of service counts from the next call on.
 */
#include "game/services/VelmoraTelemetry.h"

#include "engine/core/Reset.h"
#include "engine/platform/SubscriptionService.h"
#include "game/services/VelmoraSession.h"

namespace {
// A local static is built on first use, so it does not depend on the order in which files
// initialise their statics. Recorded returns a reference to this same list, so later calls and
// resets show through it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
const eng::ResetRegistration s_reset(100, [] { Calls().clear(); });

eng::TelemetryRecord Plain(eng::TelemetryKind kind) {
    eng::TelemetryRecord record;
    record.kind = kind;
    return record;
}

void Send(std::string line, eng::TelemetryRecord record) {
    Calls().push_back(std::move(line));
    // The gate has just found the service to be non-null, which is why it is used here without
    // another test.
    if (VelmoraTelemetry::CanSubmitTelemetry()) eng::SubscriptionService::Current()->LogTelemetry(record);
}
} // namespace

bool VelmoraTelemetry::CanSubmitTelemetry() {
    IVelmoraSession* session = VelmoraSession::Current();
    eng::ISubscriptionService* service = eng::SubscriptionService::Current();
    return session && session->IsAuthenticated() && service && service->TelemetrySupported();
}

void VelmoraTelemetry::LogNewGameStarted() { Send("NewGameStarted", Plain(eng::TelemetryKind::NewGameStart)); }
void VelmoraTelemetry::LogFirstTimeUserExperienceStarted() {
    Send("FirstTimeUserExperienceStarted", Plain(eng::TelemetryKind::FirstTimeExperienceStart));
}
void VelmoraTelemetry::LogFirstTimeUserExperienceStepCompleted(int step, const std::string& stepName) {
    // Step 3 named "Jump" is kept as "FirstTimeUserExperienceStepCompleted 3 Jump", and the record
    // carries the step as 3.0.
    Send("FirstTimeUserExperienceStepCompleted " + std::to_string(step) + " " + stepName,
         {eng::TelemetryKind::FirstTimeExperienceStepComplete, double(step), stepName, "", ""});
}
void VelmoraTelemetry::LogFirstTimeUserExperienceCompleted() {
    Send("FirstTimeUserExperienceCompleted", Plain(eng::TelemetryKind::FirstTimeExperienceComplete));
}
void VelmoraTelemetry::LogGameCompleted() { Send("GameCompleted", Plain(eng::TelemetryKind::GameComplete)); }
void VelmoraTelemetry::LogProgressCheckpointComplete(int checkpointNumber, const std::string& checkpointName,
                                                     const std::string& checkpointType, const std::string& extra) {
    std::string line = "ProgressCheckpointComplete " + std::to_string(checkpointNumber) + " " + checkpointName + " " +
                       checkpointType;
    // An empty extra adds no trailing space to the line; the record carries the field either way.
    if (!extra.empty()) line += " " + extra;
    Send(line, {eng::TelemetryKind::ProgressCheckpointComplete, double(checkpointNumber), checkpointName,
                checkpointType, extra});
}
const std::vector<std::string>& VelmoraTelemetry::Recorded() { return Calls(); }
