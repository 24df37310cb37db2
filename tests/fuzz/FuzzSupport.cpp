#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/store/Folders.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string_view(value) != "0";
}

// One folder for the whole process, made on first use and removed at exit;
// each input starts with it empty.
class DataFolder {
public:
    static DataFolder& Get() {
        static DataFolder folder;
        return folder;
    }
    const fs::path& path() const { return _path; }

    void Empty() const {
        std::error_code ec;
        for (fs::directory_iterator it(_path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code removeError;
            fs::remove_all(it->path(), removeError);
            if (removeError) Fail("cannot empty the fuzz data folder", removeError.message());
        }
        if (ec) Fail("cannot list the fuzz data folder", ec.message());
    }

private:
    DataFolder() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "dioramas-fuzz-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) Fail("cannot make a data folder under", base.string());
        _path = buffer.data();
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    fs::path _path;
};

void Fresh() {
    eng::ResetRuntime();
    // The reset forgets the folder and the sink.
    eng::Folders::SetPersistentDataPath(DataFolder::Get().path());
    static const bool showLog = EnvironmentFlag("FUZZ_LOG");
    if (!showLog) eng::Log::SetSink([](const eng::LogEntry&) {});
}

} // namespace

Input::Input() {
    DataFolder::Get().Empty();
    Fresh();
}

Input::~Input() { Fresh(); }

const fs::path& Input::dataFolder() const { return DataFolder::Get().path(); }

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

bool CheckRoundTrips() {
    static const bool check = !EnvironmentFlag("FUZZ_NO_ROUNDTRIP");
    return check;
}

void Fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n==FUZZ== %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, "==FUZZ== %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
