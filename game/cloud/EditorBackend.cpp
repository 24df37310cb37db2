#include "game/cloud/EditorBackend.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/cloud/CloudFileSystem.h"
#include "game/cloud/CloudFileUtils.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/PathData.h"
#include "game/cloud/SyncFile.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {

namespace fs = std::filesystem;

std::shared_ptr<BaseCloudSystem> EditorConfig::CreateCloudServiceProvider(CloudService& service) {
    return std::make_shared<EditorBaseCloudSystem>(service);
}
std::shared_ptr<AccountSystem> EditorConfig::CreateAccountSystem(CloudService& service) {
    return std::make_shared<EditorAccountSystem>(service);
}

std::string EditorAccountSystem::GetTestAccountName() {
    const int index = eng::SettingsStore::GetInt(EDITOR_TEST_ACCOUNT_KEY, 0);
    return ACCOUNT_IDS[index >= 0 && index < 4 ? index : 0];
}

void EditorAccountSystem::Authenticate(AuthenticationResponseDelegate callback) {
    InternalAuthenticateFinished(callback, ResultCode::Success, AuthenticationResponseData(GetTestAccountName()));
}

void EditorAccountSystem::TriggerAccountChange() {
    int index = eng::SettingsStore::GetInt(EDITOR_TEST_ACCOUNT_KEY, 0);
    index = index >= 0 && index < 3 ? index + 1 : 0;
    eng::SettingsStore::SetInt(EDITOR_TEST_ACCOUNT_KEY, index);
    InternalAuthenticateFinished(nullptr, ResultCode::Success, AuthenticationResponseData(GetTestAccountName()));
}

EditorBaseCloudSystem::EditorBaseCloudSystem(CloudService& service)
    : BaseCloudSystem(service),
      _editorConfig(dynamic_cast<EditorConfig*>(service.GetComponentData<BaseCloudConfig>())),
      _random(_editorConfig ? _editorConfig->seed : 1u) {}

void EditorBaseCloudSystem::SetFailProbabilty(float p) {
    if (_editorConfig) _editorConfig->failProbability = p;
}
void EditorBaseCloudSystem::SetConflictProbabilty(float p) {
    if (_editorConfig) _editorConfig->conflictProbability = p;
}

float EditorBaseCloudSystem::Chance() {
    // Fixed arithmetic on the generator's output, so a seed repeats anywhere.
    return static_cast<float>(static_cast<double>(_random()) / 4294967295.0);
}

std::string EditorBaseCloudSystem::CopyPath(const std::string& folder, const std::string& id,
                                            const char* suffix) const {
    const auto joined = CloudFileUtils::PathInFolder(folder, id + suffix);
    return joined ? joined->string() : std::string();
}

std::string EditorBaseCloudSystem::GenerateServerTokenFromFile(const std::string& filePath) {
    std::error_code ec;
    const auto written = fs::last_write_time(filePath, ec);
    if (ec) return {};
    const auto sys = std::chrono::file_clock::to_sys(written);
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y %H:%M:%S", &utc);
    std::vector<std::uint8_t> bytes;
    CloudFileUtils::FileReadBytes(filePath, bytes);
    return std::string(text) + "/" +
           CloudFileUtils::HexDigest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void EditorBaseCloudSystem::Record(const CloudFileData& data, CloudOperationType type, ResponseDelegate callback) {
    CloudOperation op;
    op.targetTime = _minTime + (_maxTime - _minTime) * Chance();
    op.data = data;
    op.operation = type;
    op.callback = std::move(callback);
    if (const PathData* paths = _cloudService.GetComponentData<PathData>()) op.folder = paths->_persistentDataPath;
    op.serial = _nextSerial++;
    _fakeOperations[data.Id] = std::move(op);
}

void EditorBaseCloudSystem::PerformFetch(const CloudFileData& d, ResponseDelegate cb) {
    Record(d, CloudOperationType::Fetch, std::move(cb));
}
void EditorBaseCloudSystem::PerformCommit(const CloudFileData& d, ResponseDelegate cb) {
    Record(d, CloudOperationType::Commit, std::move(cb));
}
void EditorBaseCloudSystem::PerformDelete(const CloudFileData& d, ResponseDelegate cb) {
    Record(d, CloudOperationType::Delete, std::move(cb));
}
void EditorBaseCloudSystem::PerformResolve(const CloudFileData& d, ResponseDelegate cb) {
    Record(d, CloudOperationType::Resolve, std::move(cb));
}
void EditorBaseCloudSystem::PerformFetchAllIds(const CloudFileData& d, ResponseDelegate cb) {
    Record(d, CloudOperationType::FetchAll, std::move(cb));
}

void EditorBaseCloudSystem::Execute() { Advance(eng::Time::deltaTime()); }

void EditorBaseCloudSystem::Reset() {
    if (_editorConfig && _editorConfig->keepOperationsOnReset) return;
    _fakeOperations.clear();
    _duplicates.clear();
}

void EditorBaseCloudSystem::Advance(float seconds) {
    std::vector<Duplicate> due;
    for (auto it = _duplicates.begin(); it != _duplicates.end();) {
        it->remaining -= seconds;
        if (it->remaining <= 0) {
            due.push_back(std::move(*it));
            it = _duplicates.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& duplicate : due) duplicate.deliver();
    operationToRemove.clear();
    // The walk goes over the requests as they were when it began; what a
    // callback starts meanwhile waits for the next step and is never removed here.
    std::vector<std::pair<std::string, std::uint64_t>> walk;
    for (const auto& [id, op] : _fakeOperations) walk.emplace_back(id, op.serial);
    for (const auto& [id, serial] : walk) {
        auto it = _fakeOperations.find(id);
        if (it == _fakeOperations.end() || it->second.serial != serial) continue;
        it->second.currentTime += seconds;
        if (it->second.targetTime > it->second.currentTime) continue;
        operationToRemove.emplace_back(id, serial);
        const CloudOperation op = it->second;
        Handle(op);
    }
    for (const auto& [id, serial] : operationToRemove) {
        auto it = _fakeOperations.find(id);
        if (it != _fakeOperations.end() && it->second.serial == serial) _fakeOperations.erase(it);
    }
}

void EditorBaseCloudSystem::Answer(Completion completion, const ResponseDelegate& callback, ResultCode code,
                                   const CloudResponseData& response) {
    (this->*completion)(callback, code, response);
    if (_editorConfig && _editorConfig->duplicateProbability > 0 && Chance() < _editorConfig->duplicateProbability)
        _duplicates.push_back({_minTime + (_maxTime - _minTime) * Chance(),
                               [this, completion, callback, code, response] { (this->*completion)(callback, code, response); }});
}

void EditorBaseCloudSystem::SimulateConflict(const CloudOperation& op, const CloudFileData& data,
                                             Completion completion) {
    Answer(completion, op.callback, ResultCode::Failure, CloudResponseData(data.Id));
    const std::string conflictPath = CopyPath(op.folder, data.Id, CONFLICT_COPY_EXTENSION);
    if (conflictPath.empty()) return;
    bool written = false;
    if (_dataGenerator) {
        auto meta = CloudMetadata::Create();
        const std::vector<std::uint8_t> payload = _dataGenerator();
        written = SyncFileWriter::WriteFile(conflictPath, *meta, payload);
    } else {
        std::string source = data.Filepath;
        if (source.empty())
            if (const auto* local = _cloudService.GetComponentData<LocalStorageData>()) source = local->GetPath(data.Id);
        std::vector<std::uint8_t> bytes;
        written = CloudFileUtils::FileReadBytes(source, bytes) && CloudFileUtils::FileWriteBytes(conflictPath, bytes);
    }
    if (!written) return;
    OnInternalConflicted(ResultCode::Failure,
                         CloudResponseData(data.Id, conflictPath, GenerateServerTokenFromFile(conflictPath)));
}

void EditorBaseCloudSystem::Handle(const CloudOperation& op) {
    const float fail = _editorConfig ? _editorConfig->failProbability : 0;
    const float conflict = _editorConfig ? _editorConfig->conflictProbability : 0;
    const std::string& id = op.data.Id;
    const std::string copy = CopyPath(op.folder, id, CLOUD_COPY_EXTENSION);
    auto writeCopy = [&]() {
        std::vector<std::uint8_t> bytes;
        return !copy.empty() && CloudFileUtils::FileReadBytes(op.data.Filepath, bytes) &&
               CloudFileUtils::FileWriteBytes(copy, bytes);
    };
    switch (op.operation) {
    case CloudOperationType::Commit:
        if (Chance() < fail) return Answer(&EditorBaseCloudSystem::OnInternalCommited, op.callback, ResultCode::Failure, CloudResponseData(id));
        if (Chance() < conflict) return SimulateConflict(op, op.data, &EditorBaseCloudSystem::OnInternalCommited);
        if (writeCopy())
            return Answer(&EditorBaseCloudSystem::OnInternalCommited, op.callback, ResultCode::Success,
                          CloudResponseData(id, copy, GenerateServerTokenFromFile(copy)));
        return Answer(&EditorBaseCloudSystem::OnInternalCommited, op.callback, ResultCode::Failure, CloudResponseData(id));
    case CloudOperationType::Fetch:
        if (Chance() < fail) return Answer(&EditorBaseCloudSystem::OnInternalFetched, op.callback, ResultCode::Failure, CloudResponseData(id));
        if (Chance() < conflict) return SimulateConflict(op, op.data, &EditorBaseCloudSystem::OnInternalFetched);
        if (CloudFileUtils::FileExist(copy))
            return Answer(&EditorBaseCloudSystem::OnInternalFetched, op.callback, ResultCode::Success,
                          CloudResponseData(id, copy, GenerateServerTokenFromFile(copy)));
        return Answer(&EditorBaseCloudSystem::OnInternalFetched, op.callback, ResultCode::FailureItemNotInCloud,
                      CloudResponseData(id));
    case CloudOperationType::Delete:
        if (Chance() < fail) return Answer(&EditorBaseCloudSystem::OnInternalDeleted, op.callback, ResultCode::Failure, CloudResponseData(id));
        return Answer(&EditorBaseCloudSystem::OnInternalDeleted, op.callback,
                      !copy.empty() && CloudFileUtils::FileDelete(copy) ? ResultCode::Success : ResultCode::Failure,
                      CloudResponseData(id));
    case CloudOperationType::Resolve:
        if (writeCopy())
            return Answer(&EditorBaseCloudSystem::OnInternalResolved, op.callback, ResultCode::Success,
                          CloudResponseData(id, copy, GenerateServerTokenFromFile(copy)));
        return Answer(&EditorBaseCloudSystem::OnInternalResolved, op.callback, ResultCode::Failure, CloudResponseData(id));
    case CloudOperationType::FetchAll: {
        if (Chance() < fail) return Answer(&EditorBaseCloudSystem::OnInternalFetchedAllIds, op.callback, ResultCode::Failure, CloudResponseData(id));
        CloudResponseData all;
        const std::string suffix = CLOUD_COPY_EXTENSION;
        for (const std::string& path : CloudFileSystem::GetAllFilesInFolder(op.folder)) {
            const std::string name = fs::path(path).filename().string();
            if (name.size() > suffix.size() && name.ends_with(suffix))
                all.AddFileMetaData(name.substr(0, name.size() - suffix.size()), path, GenerateServerTokenFromFile(path));
        }
        bool anyConflict = false;
        for (const CloudFileData& entry : std::vector<CloudFileData>(all._fileData))
            if (Chance() < conflict) {
                anyConflict = true;
                SimulateConflict(op, entry, &EditorBaseCloudSystem::OnInternalFetchedAllIds);
            }
        if (!anyConflict) Answer(&EditorBaseCloudSystem::OnInternalFetchedAllIds, op.callback, ResultCode::Success, all);
        return;
    }
    }
}

} // namespace CorvaneCommon::Cloud
