// Fuzz target: records read from JSON through the reflection registry, as
// stored files and settings assets are. The record has a field of every kind
// the registry reads. Bad JSON and bad values are refused with an error;
// a record that reads must write JSON that reads back as the same record.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The values have gaps and a negative on purpose: Cross is third in the list but has value 7, so
// mixing up position and value shows, and -300 does not fit in a byte.
enum class Mood { Calm, Curious, Cross = 7, Far = -300 };
ENG_REGISTER_ENUM(Mood, {{"Calm", Mood::Calm}, {"Curious", Mood::Curious}, {"Cross", Mood::Cross}, {"Far", Mood::Far}});

// An unscoped enum stored in one unsigned byte. 200 is above 127, so handling it as a signed byte
// would turn it into -56.
enum Level : std::uint8_t { Low, High = 200 };
ENG_REGISTER_ENUM(Level, {{"Low", Low}, {"High", High}});

struct Leaf {
    int count = 0;
    float weight = 0;
    std::string label;
    Mood mood = Mood::Calm;
    std::vector<int> marks;

    static void Reflect(eng::TypeBuilder<Leaf>& t) {
        t.Field("count", &Leaf::count)
            .Field("weight", &Leaf::weight)
            .Field("label", &Leaf::label)
            .Field("mood", &Leaf::mood)
            .Field("marks", &Leaf::marks);
    }
};

// Holds the same record in three ways, as a plain member, in a list and under string keys, so that
// nesting is tried through each of them.
struct Branch {
    Leaf leaf;
    std::vector<Leaf> leaves;
    std::map<std::string, Leaf> named;

    static void Reflect(eng::TypeBuilder<Branch>& t) {
        t.Field("leaf", &Branch::leaf).Field("leaves", &Branch::leaves).Field("named", &Branch::named);
    }
};

// A field takes part only if it is also listed in Reflect. One left out there is neither read nor
// written, and the round trip would not notice, because both written forms would lack it.
struct Everything {
    bool flag = false;
    int whole = 0;
    std::int64_t wide = 0;
    std::uint8_t small = 0;
    unsigned int unsignedWhole = 0;
    float number = 0;
    double precise = 0;
    Mood mood = Mood::Calm;
    Level level = Low;
    std::string text;
    eng::Vector2 v2{0.0f};
    eng::Vector3 v3{0.0f};
    eng::Vector4 v4{0.0f};
    // Starts at length one, as a rotation must have a length other than zero to be normalised.
    eng::Quaternion rotation{1, 0, 0, 0};
    eng::Color colour;
    eng::Rect rect;
    eng::Bounds bounds;
    std::vector<float> numbers;
    std::vector<std::string> texts;
    std::vector<Mood> moods;
    std::vector<std::vector<int>> grid;
    std::vector<eng::Vector3> points;
    std::map<std::string, int> counts;
    Leaf leaf;
    Branch branch;
    std::vector<Branch> branches;

    // The names given here also feed the mutator below, which takes them from the registered type.
    static void Reflect(eng::TypeBuilder<Everything>& t) {
        t.Field("flag", &Everything::flag)
            .Field("whole", &Everything::whole)
            .Field("wide", &Everything::wide)
            .Field("small", &Everything::small)
            .Field("unsignedWhole", &Everything::unsignedWhole)
            .Field("number", &Everything::number)
            .Field("precise", &Everything::precise)
            .Field("mood", &Everything::mood)
            .Field("level", &Everything::level)
            .Field("text", &Everything::text)
            .Field("v2", &Everything::v2)
            .Field("v3", &Everything::v3)
            .Field("v4", &Everything::v4)
            .Field("rotation", &Everything::rotation)
            .Field("colour", &Everything::colour)
            .Field("rect", &Everything::rect)
            .Field("bounds", &Everything::bounds)
            .Field("numbers", &Everything::numbers)
            .Field("texts", &Everything::texts)
            .Field("moods", &Everything::moods)
            .Field("grid", &Everything::grid)
            .Field("points", &Everything::points)
            .Field("counts", &Everything::counts)
            .Field("leaf", &Everything::leaf)
            .Field("branch", &Everything::branch)
            .Field("branches", &Everything::branches);
    }
};

// The same JSON, numbers equal as floats are (a rotation is normalised on
// every read, so its last bits may move).
bool Same(const eng::Json& a, const eng::Json& b) {
    // Comes before the type check so that an integer and a float of equal value count as the same,
    // such as 3 and 3.0.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // The tolerance grows with the larger number: 100000 and 100000.5 pass, as 0.5 is under
        // about 1.0, while 1 and 1.001 fail, as 0.001 is over about 0.00001. The tiny constant
        // keeps a margin for values next to zero.
        return x == y || std::fabs(x - y) <= 1e-5 * std::fmax(std::fabs(x), std::fabs(y)) + 1e-30;
    }
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Both objects are walked in step, which the equal sizes make possible, so members must
        // also come in the same order.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !Same(ia.value(), ib.value())) return false;
        return true;
    }
    return a == b;
}

// For failure messages: invalid UTF-8 is replaced, so that printing a report cannot itself throw.
std::string Dump(const eng::Json& j) { return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace); }

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    // Built once, on the first call. Field names come from the registered types, so a field added
    // to one of the three records becomes a mutation word without a change here.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w = {"Calm", "Curious", "Cross", "Far", "Low", "High", "center", "size", "#ff00ff"};
        for (const auto* type : {&eng::RecordType<Everything>(), &eng::RecordType<Branch>(), &eng::RecordType<Leaf>()})
            for (const auto& f : type->fields) w.push_back(f.name);
        return w;
    }();
    return fuzz::MutateJson(data, size, maxSize, seed, words);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const eng::Json j = eng::Json::parse(fuzz::Text(data, size), nullptr, false);
    // Bytes that are no JSON end here; parsing was told not to throw and gives a discarded value
    // instead.
    if (j.is_discarded()) return 0;
    Everything record;
    try {
        eng::FromJson(j, record);
    } catch (const eng::LoadError&) {
        return 0; // refused with a reason, as it should be
    }
    const eng::Json written = eng::ToJson(record);
    // Strict, unlike Dump: text that is not valid UTF-8 throws here. It stands before the
    // round-trip switch, so writing is exercised even with that check off.
    const std::string text = written.dump(); // what a stored file would hold
    if (!fuzz::CheckRoundTrips()) return 0;

    // A new record, so a field that fails to be written or read back shows its default and not the
    // value from the first read.
    Everything again;
    try {
        // Goes through the text and not straight from the tree, so the way numbers and strings are
        // printed is tested too.
        eng::FromJson(eng::Json::parse(text), again);
    } catch (const eng::LoadError& e) {
        fuzz::Fail("a written record does not read back", std::string(e.what()) + "\nwritten: " + text);
    }
    const eng::Json rewritten = eng::ToJson(again);
    // Compares the two written forms, not the input: reading may change a value legitimately, as
    // when a rotation is normalised, but a second pass must then change nothing beyond rounding.
    FUZZ_CHECK(Same(written, rewritten), "read: " + Dump(j) + "\nwritten: " + text + "\nread back and written: " + Dump(rewritten));
    return 0;
}
