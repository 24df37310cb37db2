#pragma once
// What requests and results of a cloud back end travel in, and the table of
// requests in flight.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/cloud/Ecs.h"
#include "game/cloud/ResultCode.h"

namespace CorvaneCommon::Cloud {

// Empty text stands for "none" in every field.
struct CloudFileData {
    std::string Id;
    std::string Filepath;
    std::string ChangeTag;

    CloudFileData() = default;
    explicit CloudFileData(std::string id, std::string filepath = {}, std::string changeTag = {})
        : Id(std::move(id)), Filepath(std::move(filepath)), ChangeTag(std::move(changeTag)) {}
    void Clear() { *this = CloudFileData(); }
    static CloudFileData CreateFetchAllIds();
};

struct CloudResponseData {
    std::string errorMessage;
    std::int32_t platformResultCode = -1;
    std::string platformData;
    std::vector<CloudFileData> _fileData;

    CloudResponseData() = default;
    explicit CloudResponseData(const std::string& id, const std::string& filepath = {},
                               const std::string& recordChange = {}) {
        _fileData.emplace_back(id, filepath, recordChange);
    }
    std::vector<CloudFileData>& Filedata() { return _fileData; }
    bool HasFileData() const { return !_fileData.empty(); }
    std::string FirstFileDataId() const { return _fileData.empty() ? std::string() : _fileData.front().Id; }
    std::string FirstFileDataPath() const { return _fileData.empty() ? std::string() : _fileData.front().Filepath; }
    std::string FirstFileDataChangeTag() const {
        return _fileData.empty() ? std::string() : _fileData.front().ChangeTag;
    }
    void AddFileMetaData(CloudFileData metaData) { _fileData.push_back(std::move(metaData)); }
    void AddFileMetaData(const std::string& id, const std::string& path, const std::string& changeTag) {
        _fileData.emplace_back(id, path, changeTag);
    }
    std::string ToString() const;
};

struct AuthenticationResponseData {
    std::string accountId;
    std::int32_t platformResultCode = -1;
    std::string errorMessage;
    std::string previousAccountId;

    AuthenticationResponseData() = default;
    explicit AuthenticationResponseData(std::string id) : accountId(std::move(id)) {}
    AuthenticationResponseData(std::string id, std::int32_t code, std::string message, std::string previous)
        : accountId(std::move(id)), platformResultCode(code), errorMessage(std::move(message)),
          previousAccountId(std::move(previous)) {}
};

using ResponseDelegate = std::function<void(ResultCode, const CloudResponseData&)>;
using AuthenticationResponseDelegate = std::function<void(ResultCode, const AuthenticationResponseData&)>;

// The request in flight per file id. Each request gets a number that is
// never given again (not even after a reset), and only the completion of
// that very request drops it: a late answer to a request from before a
// reset cannot free the id of a newer one.
class Requests : public IComponentData {
public:
    std::uint64_t Add(const CloudFileData& data);
    bool HasRequest(const std::string& name) const { return _requests.count(name) > 0; }
    void Remove(const std::string& id) { _requests.erase(id); }
    void Remove(const CloudFileData& data) { Remove(data.Id); }
    // Drops the id's request only when it is request `serial`.
    void Remove(const std::string& id, std::uint64_t serial);
    std::size_t Count() const { return _requests.size(); }
    void Reset() override { _requests.clear(); }

private:
    struct Pending {
        CloudFileData data;
        std::uint64_t serial = 0;
    };
    std::map<std::string, Pending> _requests;
    std::uint64_t _nextSerial = 1;
};

} // namespace CorvaneCommon::Cloud
