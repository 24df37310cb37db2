#pragma once
// The simulated cloud for desktop runs and tests: four fixed test accounts,
// and a back end that keeps each file's cloud copy beside the local saves
// (<id>_cloudCopy), answering every request 0.1 to 0.2 s of game time later
// with seeded random failures and conflicts (and, when asked for, duplicate
// answers and answers that outlive a reset).
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/cloud/AccountSystem.h"
#include "game/cloud/BaseCloudSystem.h"
#include "game/cloud/CloudConfig.h"

namespace CorvaneCommon::Cloud {

class EditorConfig : public BaseCloudConfig {
public:
    float failProbability = 0;
    float conflictProbability = 0;
    // Chance that an answer is delivered a second time, a little later.
    float duplicateProbability = 0;
    // Requests in flight at a reset still answer afterwards (late answers).
    bool keepOperationsOnReset = false;
    std::uint32_t seed = 1;

    std::shared_ptr<BaseCloudSystem> CreateCloudServiceProvider(CloudService& service) override;
    std::shared_ptr<AccountSystem> CreateAccountSystem(CloudService& service) override;
};

class EditorAccountSystem : public AccountSystem {
public:
    static inline const char* const ACCOUNT_IDS[] = {"EditorAccount", "EditorAccount2", "EditorAccount3",
                                                     "EditorAccount4"};
    static constexpr const char* EDITOR_TEST_ACCOUNT_KEY = "EDITOR_TEST_ACCOUNT_KEY";

    using AccountSystem::AccountSystem;
    bool IsAuthenticated() const override { return true; }
    void Authenticate(AuthenticationResponseDelegate callback) override;
    // The next test account, announced through the account-changed event.
    void TriggerAccountChange();
    // A stored index outside 0..3 reads as the first account.
    static std::string GetTestAccountName();
};

enum class CloudOperationType { Commit = 0, Fetch = 1, Delete = 2, Resolve = 3, FetchAll = 4 };

struct CloudOperation {
    float currentTime = 0;
    float targetTime = 0;
    CloudFileData data;
    CloudOperationType operation = CloudOperationType::Commit;
    ResponseDelegate callback;
    std::string folder; // the account folder the request was made in
    std::uint64_t serial = 0;
};

class EditorBaseCloudSystem : public BaseCloudSystem, public IInitialiseSystem, public IExecuteSystem {
public:
    static constexpr const char* CLOUD_COPY_EXTENSION = "_cloudCopy";
    static constexpr const char* CONFLICT_COPY_EXTENSION = "_conflictCopy";

    explicit EditorBaseCloudSystem(CloudService& service);
    std::string Name() const override { return "EditorCloudSystem"; }
    void Initialise() override {}
    void Execute() override;
    // Forgets the simulated requests without answering (unless kept on reset).
    void Reset() override;

    // Moves simulated time on; requests that are due answer, in id order.
    void Advance(float seconds);
    std::size_t PendingOperations() const { return _fakeOperations.size() + _duplicates.size(); }

    void SetFailProbabilty(float p);
    void SetConflictProbabilty(float p);
    void SetDataFunction(std::function<std::vector<std::uint8_t>()> generator) { _dataGenerator = std::move(generator); }

    // The change tag of a cloud copy: its last write time in UTC as
    // "dd-MM-yyyy HH:mm:ss", then '/' and a digest of its bytes, so two
    // writes within one second still get different tags.
    static std::string GenerateServerTokenFromFile(const std::string& filePath);

protected:
    void PerformFetch(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformCommit(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformDelete(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformResolve(const CloudFileData& data, ResponseDelegate callback) override;
    void PerformFetchAllIds(const CloudFileData& data, ResponseDelegate callback) override;

private:
    using Completion = void (BaseCloudSystem::*)(const ResponseDelegate&, ResultCode, const CloudResponseData&);

    void Record(const CloudFileData& data, CloudOperationType type, ResponseDelegate callback);
    void Handle(const CloudOperation& op);
    void Answer(Completion completion, const ResponseDelegate& callback, ResultCode code,
                const CloudResponseData& response);
    void SimulateConflict(const CloudOperation& op, const CloudFileData& data, Completion completion);
    float Chance();
    std::string CopyPath(const std::string& folder, const std::string& id, const char* suffix) const;

    std::map<std::string, CloudOperation> _fakeOperations;
    float _minTime = 0.1f;
    float _maxTime = 0.2f;
    std::function<std::vector<std::uint8_t>()> _dataGenerator;
    EditorConfig* _editorConfig = nullptr;
    std::vector<std::pair<std::string, std::uint64_t>> operationToRemove;
    // Answers to be delivered once more, later (the duplicate fault).
    struct Duplicate {
        float remaining = 0;
        std::function<void()> deliver;
    };
    std::vector<Duplicate> _duplicates;
    std::mt19937 _random;
    std::uint64_t _nextSerial = 1;
};

} // namespace CorvaneCommon::Cloud
