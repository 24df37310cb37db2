/*
 * Loads the build and version records from JSON resources into typed objects and shares them
 * read-only. The Current methods go through one template that checks, decodes and caches a record,
 * and each Reflect names the fields the decoder fills.
 */
#include "game/core/BuildInfo.h"

#include "engine/core/Reset.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "game/core/D.h"

namespace {

// Each record type gets its own slot, so the namespaced and the global BuildInfo never share one.
// The reset hook is registered on first use, and holders of the old pointer keep their record
// alive after a reset.
template <class R>
std::shared_ptr<const R>& Cache() {
    static std::shared_ptr<const R> cached;
    static const eng::ResetRegistration reset(100, [] { Cache<R>().reset(); });
    return cached;
}

// The cached record, or a fresh load of the resource when it is of R's type.
template <class R>
std::shared_ptr<const R> Current(const char* resourceName) {
    auto& cached = Cache<R>();
    if (cached) return cached;
    auto asset = eng::Resources::Load<eng::JsonAsset>(resourceName);
    if (!asset) return nullptr;
    const eng::Json& json = asset->json;
    if (!json.is_object() || json.value("type", std::string()) != R::kTypeName) return nullptr;
    auto record = std::make_shared<R>();
    try {
        eng::FromJson(json, *record);
    } catch (const std::exception& e) {
        D::Error("KESTROW_COMMON: the build record", resourceName, "cannot be read:", e.what());
        return nullptr;
    }
    // Stored only after a full decode, so a failed or partial read is never kept and the next call
    // tries again.
    cached = record;
    return cached;
}

} // namespace

namespace CorvaneCommon {

std::shared_ptr<const BuildInfo> BuildInfo::Current() { return ::Current<BuildInfo>(BUILD_INFO_NAME); }

void BuildInfo::Reflect(eng::TypeBuilder<BuildInfo>& t) {
    t.Field("builtByUser", &BuildInfo::builtByUser)
        .Field("buildTime", &BuildInfo::buildTime)
        .Field("levelNames", &BuildInfo::levelNames)
        .Field("levelPaths", &BuildInfo::levelPaths)
        .Field("scriptingSymbols", &BuildInfo::scriptingSymbols);
}

std::shared_ptr<const VersionInfo> VersionInfo::Current() { return ::Current<VersionInfo>(VERSION_INFO_NAME); }

void VersionInfo::Reflect(eng::TypeBuilder<VersionInfo>& t) {
    t.Field("version", &VersionInfo::version).Field("buildNumber", &VersionInfo::buildNumber);
}

} // namespace CorvaneCommon

// The leading :: reaches the template above; inside the member, plain Current would name the
// member itself.
std::shared_ptr<const BuildInfo> BuildInfo::Current() { return ::Current<BuildInfo>(BUILD_INFO_NAME); }

void BuildInfo::Reflect(eng::TypeBuilder<BuildInfo>& t) {
    t.Field("builtByUser", &BuildInfo::builtByUser)
        .Field("buildTime", &BuildInfo::buildTime)
        .Field("levelNames", &BuildInfo::levelNames);
}
