/*
 * Gives each fuzz input a clean runtime and an empty data folder, and gives the targets a JSON
 * mutator and a way to report failures. Making an Input empties the one folder of the process,
 * then resets the runtime and points it at that folder; destroying it resets again. MutateJson
 * parses the bytes, applies a few random changes to the tree and writes the text back into the
 * fuzzer's buffer, falling back to byte mutations where that cannot be done. Failures end in Fail,
 * which aborts the process.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/store/Folders.h"

// libFuzzer's byte mutations; absent when a target runs without libFuzzer.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize) __attribute__((weak));

namespace fuzz {
namespace fs = std::filesystem;

namespace {

// Unset, empty and "0" mean off; any other text means on, "false" included.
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

    // Removes what is in the folder but keeps the folder, so its path stays valid all through the
    // process. A leftover could change how the next input behaves, so a failure aborts instead of
    // being passed over.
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
        // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer
        // ending in a null. The unique name also keeps fuzzers running side by side apart.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) Fail("cannot make a data folder under", base.string());
        _path = buffer.data();
    }
    // Runs at normal exit only: abort skips static destructors, so after Fail the folder is still
    // there to look at.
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

// Only the runtime is reset here; files the input wrote stay until the next Input or the end of
// the process.
Input::~Input() { Fresh(); }

const fs::path& Input::dataFolder() const { return DataFolder::Get().path(); }

// A view of the fuzzer's buffer, not a copy, so it must not outlive the buffer. With size 0 the
// pointer is not used at all.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

bool CheckRoundTrips() {
    static const bool check = !EnvironmentFlag("FUZZ_NO_ROUNDTRIP");
    return check;
}

void Fail(std::string_view what, std::string_view detail) {
    // The views need not end in a null, so the length is passed as the precision.
    std::fprintf(stderr, "\n==FUZZ== %.*s\n", static_cast<int>(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, "==FUZZ== %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

namespace {

using Json = nlohmann::ordered_json;

// Lists every node, the root first, and every string and key as a word. The pointers lead into the
// tree and may dangle after any change to it, which is why MutateOnce collects anew each time.
void Collect(Json& node, std::vector<Json*>& nodes, std::vector<std::string>& words) {
    nodes.push_back(&node);
    if (node.is_string()) words.push_back(node.get<std::string>());
    if (node.is_object())
        for (auto it = node.begin(); it != node.end(); ++it) {
            words.push_back(it.key());
            Collect(it.value(), nodes, words);
        }
    if (node.is_array())
        for (auto& item : node) Collect(item, nodes, words);
}

Json EdgeNumber(std::minstd_rand& random) {
    // Kept as text so that the parser picks the number's type, as it would for a real file: "1"
    // becomes an integer, "1e10" a float. Many lie just past a limit, such as 256 for an unsigned
    // byte or 2147483648 for a 32-bit int.
    static const char* const numbers[] = {
        "0", "-0.0", "1", "-1", "0.5", "255", "256", "65535", "65536", "2147483647", "2147483648", "-2147483649",
        "4294967296", "9223372036854775807", "18446744073709551615", "1e10", "-1e10", "1e30", "1e39", "-1e39",
        "3.4028235e38", "1e308", "1e-45", "1e-320", "1.5", "-7.25", "100000.5", "1e19", "-9.3e18"};
    return Json::parse(numbers[random() % std::size(numbers)]);
}

// One change somewhere in the document.
void MutateOnce(Json& root, std::minstd_rand& random, const std::vector<std::string>& extraWords) {
    std::vector<Json*> nodes;
    std::vector<std::string> words;
    Collect(root, nodes, words);
    words.insert(words.end(), extraWords.begin(), extraWords.end());
    // n must not be 0. The node list always has the root, and the other callers check for
    // emptiness first.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto word = [&]() { return words.empty() ? std::string("x") : words[pick(words.size())]; };
    Json& node = *nodes[pick(nodes.size())];
    const Json other = *nodes[pick(nodes.size())]; // a copy: the change may free it
    switch (pick(10)) {
    case 0:
    case 1: node = EdgeNumber(random); break;
    case 2:
        if (node.is_number()) {
            const double d = node.get<double>();
            const double factors[] = {-1.0, 2.0, 0.5, 1e6, 1e-6, 1e20};
            // Otherwise the number is scaled and shifted by -1, 0 or 1: 3 with factor 2 and shift
            // 1 gives 7. A result that overflows to infinity is written as null by dump.
            if (node.is_number_integer() && pick(2)) node = static_cast<double>(node.get<long long>()); // 3 to 3.0
            else node = d * factors[pick(std::size(factors))] + static_cast<double>(pick(3)) - 1.0;
        } else {
            node = EdgeNumber(random);
        }
        break;
    case 3: {
        const Json kinds[] = {nullptr, true, false, "", Json::array(), Json::object(), Json::array({0, 0, 0})};
        node = kinds[pick(std::size(kinds))];
        break;
    }
    case 4: node = word(); break;
    case 5: node = other; break; // a subtree somewhere else, copied here
    case 6:
        // Copies an item to the end of its array, or a member's value to another key, which may
        // replace a member already there. The value is copied out first because adding to the
        // container can move its storage. A scalar or an empty container becomes an array of one
        // node.
        if (node.is_array() && !node.empty()) {
            const Json item = node[pick(node.size())];
            node.push_back(item);
        } else if (node.is_object() && !node.empty()) {
            const Json member = std::next(node.begin(), static_cast<std::ptrdiff_t>(pick(node.size()))).value();
            node[word()] = member;
        } else {
            node = Json::array({other});
        }
        break;
    case 7:
        // Scalars and empty containers have nothing to drop and stay as they are.
        if (node.is_array() && !node.empty()) node.erase(pick(node.size()));
        else if (node.is_object() && !node.empty()) node.erase(std::next(node.begin(), static_cast<std::ptrdiff_t>(pick(node.size()))));
        break;
    case 8:
        // The position may also be one past the last item: an array of two has three places to
        // insert.
        if (node.is_object()) node[word()] = other;
        else if (node.is_array()) node.insert(node.begin() + static_cast<std::ptrdiff_t>(pick(node.size() + 1)), other);
        else node = Json::object({{word(), other}});
        break;
    default:
        if (node.is_array() && node.size() > 1) std::swap(node[pick(node.size())], node[pick(node.size())]);
        else if (node.is_string()) node = node.get<std::string>() + word();
        else node = word();
        break;
    }
}

} // namespace

std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                       const std::vector<std::string>& words) {
    std::minstd_rand random(seed);
    // The weak symbol is null without libFuzzer; the input then stays unchanged.
    auto bytes = [&] { return LLVMFuzzerMutate ? LLVMFuzzerMutate(data, size, maxSize) : size; };
    if (random() % 4 == 0) return bytes();
    Json root = Json::parse(Text(data, size), nullptr, false);
    if (root.is_discarded()) return bytes();
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) MutateOnce(root, random, words);
    // By default dump throws on invalid UTF-8; here such bytes are replaced.
    const std::string text = root.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The buffer still holds the original input at this point, as the changes were made to a
    // separate tree, so the byte mutation starts from unspoilt data.
    if (text.size() > maxSize) return bytes();
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

} // namespace fuzz
