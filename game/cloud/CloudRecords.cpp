#include "game/cloud/CloudRecords.h"

#include <nlohmann/json.hpp>

#include "game/cloud/CloudConstant.h"
#include "game/core/D.h"

namespace CorvaneCommon::Cloud {

CloudFileData CloudFileData::CreateFetchAllIds() { return CloudFileData(CloudConstant::CLOUD_SPECIAL_FETCH_ALL_KEY); }

std::string CloudResponseData::ToString() const {
    nlohmann::ordered_json j;
    j["errorMessage"] = errorMessage;
    j["platformResultCode"] = platformResultCode;
    j["platformData"] = platformData;
    j["_fileData"] = nlohmann::ordered_json::array();
    for (const auto& f : _fileData)
        j["_fileData"].push_back({{"Id", f.Id}, {"Filepath", f.Filepath}, {"ChangeTag", f.ChangeTag}});
    return j.dump(2);
}

std::uint64_t Requests::Add(const CloudFileData& data) {
    if (_requests.count(data.Id)) D::Error("Cloud requests: a request for", data.Id, "is already in flight");
    const std::uint64_t serial = _nextSerial++;
    _requests[data.Id] = Pending{data, serial};
    return serial;
}

void Requests::Remove(const std::string& id, std::uint64_t serial) {
    auto it = _requests.find(id);
    if (it != _requests.end() && it->second.serial == serial) _requests.erase(it);
}

} // namespace CorvaneCommon::Cloud
