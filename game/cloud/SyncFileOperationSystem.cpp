/*
 * Manages the save files on the device: one folder for the local files and one for cached cloud
 * copies, each with an index from id to path. An id counts as being in conflict while both indexes
 * hold it, so resolving means settling the local file and then removing the cached copy.
 * Initialise fills the indexes from disk; afterwards Save, the copy methods and the removals keep
 * them in step with the files. The components are looked up on use and checked for null.
 */
#include "game/cloud/SyncFileOperationSystem.h"

#include <filesystem>

#include "game/cloud/CloudConfig.h"
#include "game/cloud/CloudFileUtils.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/PathData.h"
#include "game/cloud/SyncFile.h"

namespace CorvaneCommon::Cloud {

namespace fs = std::filesystem;

LocalStorageData* SyncFileOperationSystem::local() const { return _service.GetComponentData<LocalStorageData>(); }
LocalCacheData* SyncFileOperationSystem::cache() const { return _service.GetComponentData<LocalCacheData>(); }
CloudPreferences* SyncFileOperationSystem::preferences() const {
    return _service.GetComponentData<CloudPreferences>();
}
std::string SyncFileOperationSystem::Extension() const {
    const CloudConfig* config = _service.GetComponentData<CloudConfig>();
    return config ? config->SaveFileExtension : std::string("sav");
}

// A conflict does not make the operation fail; it only changes the kind of success, so callers
// compare with Failure or use IsSuccess.
ResultCode SyncFileOperationSystem::LocalSuccess(const std::string& id) const {
    return cache() && cache()->ContainsId(id) ? ResultCode::SuccessWithConflict : ResultCode::Success;
}

void SyncFileOperationSystem::Initialise() {
    // Every dot is taken out because the path builders add their own: with ".sav" left as it is,
    // slot1 would become slot1..sav. It has to happen before RefreshAll, which searches by this
    // extension.
    if (CloudConfig* config = _service.GetComponentData<CloudConfig>()) std::erase(config->SaveFileExtension, '.');
    RefreshAll();
}

void SyncFileOperationSystem::RefreshAll() {
    const PathData* paths = _service.GetComponentData<PathData>();
    if (!paths) return;
    if (auto* l = local()) Refresh(*l, paths->_persistentDataPath);
    if (auto* c = cache()) Refresh(*c, paths->_cacheDataPath);
}

void SyncFileOperationSystem::Refresh(FileStorageData& storage, const std::string& basePath) {
    storage.Clear();
    const std::string ext = Extension();
    auto files = CloudFileUtils::GetAllFileByExt(basePath, ext);
    if (!files) return;
    for (const fs::path& file : *files) {
        std::shared_ptr<CloudMetadata> meta;
        // The id is the file name without its last extension, the reverse of the path builders:
        // slot1.sav gives slot1. A file whose metadata does not parse gets no entry, so Load and
        // HasConflict treat it as absent.
        if (SyncFileReader::ReadFileMetadata(file, meta)) storage.AddFile(file.stem().string(), file.string());
    }
}

namespace {
// The checked path as text; empty when it is refused.
std::string Under(const std::string& folder, const std::string& name) {
    const auto joined = CloudFileUtils::PathInFolder(folder, name);
    return joined ? joined->string() : std::string();
}
} // namespace

// An empty result means there is no usable path, either because the path data is missing or
// because PathInFolder refused the id; callers must test for it before touching the disk.
std::string SyncFileOperationSystem::GenerateLocalStoragePathFromId(const std::string& id) const {
    const PathData* paths = _service.GetComponentData<PathData>();
    return paths ? Under(paths->_persistentDataPath, id + "." + Extension()) : std::string();
}

std::string SyncFileOperationSystem::GenerateCacheStoragePathFromId(const std::string& id) const {
    const PathData* paths = _service.GetComponentData<PathData>();
    return paths ? Under(paths->_cacheDataPath, id + "." + Extension()) : std::string();
}

ResultCode SyncFileOperationSystem::Save(const std::string& id, ICloudMetadata& metadata,
                                         const std::vector<std::uint8_t>& data) {
    const std::string path = GenerateLocalStoragePathFromId(id);
    if (path.empty() || !SyncFileWriter::WriteFile(path, metadata, data)) return ResultCode::Failure;
    if (auto* l = local()) l->AddFile(id, path);
    return LocalSuccess(id);
}

ResultCode SyncFileOperationSystem::Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata,
                                         std::vector<std::uint8_t>& data) {
    metadata.reset();
    data.clear();
    // An id missing from the index answers FailureItemNotInLocal, while an indexed file that
    // cannot be read answers Failure.
    if (!local() || !local()->ContainsId(id)) return ResultCode::FailureItemNotInLocal;
    if (!SyncFileReader::ReadFile(local()->GetPath(id), metadata, data)) return ResultCode::Failure;
    return LocalSuccess(id);
}

ResultCode SyncFileOperationSystem::Load(const std::string& id, std::shared_ptr<CloudMetadata>& metadata) {
    metadata.reset();
    if (!local() || !local()->ContainsId(id)) return ResultCode::FailureItemNotInLocal;
    if (!SyncFileReader::ReadFileMetadata(local()->GetPath(id), metadata)) return ResultCode::Failure;
    return LocalSuccess(id);
}

// Looks only at the indexes and not at the files, so GetConflict can still return false when one
// of the two cannot be read.
bool SyncFileOperationSystem::HasConflict(const std::string& id) const {
    return local() && cache() && local()->ContainsId(id) && cache()->ContainsId(id);
}

bool SyncFileOperationSystem::HasConflictedFlag(const std::string& id) const {
    return cache() && cache()->HasConflictedFlag(id);
}

bool SyncFileOperationSystem::GetConflict(const std::string& id, std::shared_ptr<CloudMetadata>& localMetadata,
                                          std::vector<std::uint8_t>& localData,
                                          std::shared_ptr<CloudMetadata>& cloudMetadata,
                                          std::vector<std::uint8_t>& cloudData) {
    localMetadata.reset();
    localData.clear();
    const bool readLocal =
        local() && local()->ContainsId(id) && SyncFileReader::ReadFile(local()->GetPath(id), localMetadata, localData);
    // Runs even when the local read failed, so the cloud outputs are refreshed and do not keep old
    // values.
    const bool readCloud = GetConflictFromCache(id, cloudMetadata, cloudData);
    return readLocal && readCloud;
}

bool SyncFileOperationSystem::GetConflictFromCache(const std::string& id,
                                                   std::shared_ptr<CloudMetadata>& cloudMetadata,
                                                   std::vector<std::uint8_t>& cloudData) {
    cloudMetadata.reset();
    cloudData.clear();
    if (!cache() || !cache()->ContainsId(id)) return false;
    return SyncFileReader::ReadFile(cache()->GetPath(id), cloudMetadata, cloudData);
}

// Takes id as a complete file name in the cache folder: no extension is added and the index is not
// consulted, so it also reaches files the index does not list.
bool SyncFileOperationSystem::GetConflictFromCacheRaw(const std::string& id,
                                                      std::shared_ptr<CloudMetadata>& cloudMetadata,
                                                      std::vector<std::uint8_t>& cloudData) {
    cloudMetadata.reset();
    cloudData.clear();
    const PathData* paths = _service.GetComponentData<PathData>();
    if (!paths) return false;
    const std::string path = Under(paths->_cacheDataPath, id);
    if (path.empty() || !CloudFileUtils::FileExist(path)) return false;
    return SyncFileReader::ReadFile(path, cloudMetadata, cloudData);
}

bool SyncFileOperationSystem::CompareLocalChangeTagWithCloud(const std::string& id,
                                                             const std::string& cloudChangeTag) const {
    // With no stored tag the answer is false, as if the cloud copy had changed.
    auto tag = preferences() ? preferences()->GetChangeTag(id) : std::nullopt;
    return tag && *tag == cloudChangeTag;
}

void SyncFileOperationSystem::CopyAndAddFileToCache(const std::string& id, const std::string& path,
                                                    bool addConflictedFlag) {
    const std::string target = GenerateCacheStoragePathFromId(id);
    if (target.empty() || !cache()) return;
    if (!CloudFileUtils::FileCopy(path, target, true)) return;
    cache()->AddFile(id, target);
    if (addConflictedFlag) cache()->AddConflictedFlag(id);
}

bool SyncFileOperationSystem::CopyAndAddFileToLocalStorage(const std::string& id, const std::string& path) {
    const std::string target = GenerateLocalStoragePathFromId(id);
    if (target.empty() || !local()) return false;
    if (path != target && !CloudFileUtils::FileCopy(path, target, true)) return false;
    local()->AddFile(id, target);
    return true;
}

void SyncFileOperationSystem::ResolveLocal(const std::string& id) {
    std::shared_ptr<CloudMetadata> meta;
    std::vector<std::uint8_t> data;
    // Writing the same content again gives the file a new time stamp and this device's id, so the
    // version that was kept counts as the newer one.
    if (local() && local()->ContainsId(id) && SyncFileReader::ReadFile(local()->GetPath(id), meta, data))
        SyncFileWriter::WriteFile(local()->GetPath(id), *meta, data);
    RemoveIdFromCache(id);
}

bool SyncFileOperationSystem::ResolveWithCloud(const std::string& id) {
    if (!cache() || !cache()->ContainsId(id)) return false;
    // The cloud copy stays until it is the local file.
    if (!CopyAndAddFileToLocalStorage(id, cache()->GetPath(id))) return false;
    RemoveIdFromCache(id);
    return true;
}

bool SyncFileOperationSystem::ResolveMerge(const std::string& id, ICloudMetadata& meta,
                                           const std::vector<std::uint8_t>& data) {
    // Save can answer SuccessWithConflict here, because the cached copy is still in place; only
    // Failure means the merge was not written. The copy goes after that, so a failed merge can be
    // tried again.
    if (Save(id, meta, data) == ResultCode::Failure) return false;
    RemoveIdFromCache(id);
    return true;
}

ResultCode SyncFileOperationSystem::Delete(const std::string& id) {
    if (auto* p = preferences()) p->RemoveChangeTag(id);
    if (!local() || !local()->ContainsId(id)) return ResultCode::FailureItemNotInLocal;
    return RemoveId(id) ? ResultCode::Success : ResultCode::Failure;
}

bool SyncFileOperationSystem::RemoveId(const std::string& id) {
    bool deleted = false;
    if (local()) {
        // The path comes from the index, so it is read before the entry goes. The entry is removed
        // even if the file could not be deleted, and the result tells only about the local file.
        const std::string path = local()->GetPath(id);
        deleted = !path.empty() && CloudFileUtils::FileDelete(path);
        local()->RemoveId(id);
    }
    RemoveIdFromCache(id);
    if (auto* p = preferences()) p->RemoveChangeTag(id);
    return deleted;
}

void SyncFileOperationSystem::RemoveIdFromCache(const std::string& id) {
    if (!cache()) return;
    const std::string path = cache()->GetPath(id);
    if (!path.empty()) CloudFileUtils::FileDelete(path);
    cache()->RemoveId(id);
}

// Judges the length field and the metadata only; the payload is not checked.
bool SyncFileOperationSystem::IsValidFile(const std::string& filepath) {
    std::shared_ptr<CloudMetadata> meta;
    return SyncFileReader::ReadFileMetadata(filepath, meta);
}

} // namespace CorvaneCommon::Cloud
