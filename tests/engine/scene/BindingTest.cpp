// Binding by name: registered types with their base chain, fields, action
// targets, messages, animatable fields, enum names and record codecs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

using namespace eng;

namespace bindtest {

// The numbers have gaps on purpose: an enum value mistaken for its position in the list would give
// a wrong name, and 1 and 3 serve as values without one.
enum class Mood { Calm = 0, Cross = 5, Sleepy = 7 };
ENG_REGISTER_ENUM(Mood, {{"Calm", Mood::Calm}, {"Cross", Mood::Cross}, {"Sleepy", Mood::Sleepy}});

struct BindBase : Behaviour {
    float speed = 1;
    Mood mood = Mood::Calm;
    float alpha = 0;
    int calls = 0;
    std::string lastMessage;

    void BaseMethod() { ++calls; }
    // Adds one on each side of the yield, so a test can tell a routine that was merely created
    // from one that was stepped once or run to its end.
    Routine BaseRoutine() {
        ++calls;
        co_yield NextFrame{};
        ++calls;
    }
    void OnSignal(const std::string& text) { lastMessage = text; }

    // Fields, targets, messages and animatable fields are separate lists under one type. alpha is
    // entered only as animatable, so a field lookup does not find it, while calls and lastMessage
    // are not registered at all.
    static void Reflect(TypeBuilder<BindBase>& t) {
        t.Base<Behaviour>()
            .Field("speed", &BindBase::speed)
            .Field("mood", &BindBase::mood)
            .Target("BaseMethod", &BindBase::BaseMethod)
            .Target("BaseRoutine", &BindBase::BaseRoutine)
            .Message("OnSignal", &BindBase::OnSignal)
            .Animatable("alpha", &BindBase::alpha);
    }
};
ENG_REGISTER_TYPE(BindBase);

// Not a component, and first in the base list, so the component part of
// BindDerived does not start at the object's address.
struct Side {
    virtual ~Side() = default;
    // A guard value. A call or write that mistakes the start of the object for its component part
    // could land here and change it.
    int side = 42;
};

struct BindDerived : Side, BindBase {
    float blend = 0;
    int opened = 0;
    int pings = 0;

    void Open() { ++opened; }
    Routine Slide() {
        ++opened;
        co_yield Seconds{1};
        ++opened;
    }
    void Ping() { ++pings; }

    // Registers just what this type adds and names BindBase as its base; lookups go on along that
    // link for the rest.
    static void Reflect(TypeBuilder<BindDerived>& t) {
        t.Base<BindBase>()
            .Field("blend", &BindDerived::blend)
            .Target("Open", &BindDerived::Open)
            .Target("Slide", &BindDerived::Slide)
            .Message("Ping", &BindDerived::Ping)
            .Animatable("blend", &BindDerived::blend);
    }
};
ENG_REGISTER_TYPE(BindDerived);

struct Span {
    float from = 0;
    float to = 0;
    static void Reflect(TypeBuilder<Span>& t) { t.Field("from", &Span::from).Field("to", &Span::to); }
};

// A plain record without a base type. Its fields cover a nested record, a list of records, an enum
// and a list of numbers, so one value exercises the codecs inside one another.
struct Track {
    std::string name;
    Span main;
    std::vector<Span> spans;
    Mood mood = Mood::Calm;
    std::vector<int> marks;
    static void Reflect(TypeBuilder<Track>& t) {
        t.Field("name", &Track::name)
            .Field("main", &Track::main)
            .Field("spans", &Track::spans)
            .Field("mood", &Track::mood)
            .Field("marks", &Track::marks);
    }
};

} // namespace bindtest

using namespace bindtest;

namespace {
// Throws when the name is missing, so the test fails with that name in the message instead of
// going on with a null pointer. The reference is to the registry's own entry, which lets the tests
// compare addresses.
const TypeInfo& Type(const char* name) {
    const TypeInfo* t = TypeRegistry::Find(name);
    if (!t) throw std::runtime_error(std::string("type not registered: ") + name);
    return *t;
}

BindDerived* MakeDerived() { return GameObject::Create("Thing")->AddComponent<BindDerived>(); }
} // namespace

TEST(Binding, DerivedTypeFindsWhatItsBaseDeclares) {
    const TypeInfo& derived = Type("BindDerived");
    const TypeInfo& base = Type("BindBase");
    // Each type has one TypeInfo, so being the same type means being the same address.
    EXPECT_EQ(derived.base, &base);
    EXPECT_TRUE(derived.IsA(base));
    EXPECT_TRUE(derived.IsA(Type("Behaviour")));
    EXPECT_TRUE(derived.IsA(Type("Component")));
    EXPECT_FALSE(base.IsA(derived));
    EXPECT_TRUE(derived.isComponent);
    EXPECT_EQ(TypeRegistry::Of<BindDerived>(), &derived);

    for (const char* target : {"BaseMethod", "BaseRoutine", "Open", "Slide"})
        EXPECT_NE(derived.FindTarget(target), nullptr) << target;
    EXPECT_EQ(base.FindTarget("Open"), nullptr) << "a base does not see its derived types' targets";
    EXPECT_NE(derived.FindMessage("OnSignal"), nullptr);
    EXPECT_NE(derived.FindAnimatable("alpha"), nullptr);

    // The second argument of the lookup receives the type that declares the field, which for an
    // inherited field is the base and not the type that was asked.
    const TypeInfo* owner = nullptr;
    ASSERT_NE(derived.FindField("speed", &owner), nullptr);
    EXPECT_EQ(owner, &base);
    ASSERT_NE(derived.FindField("blend", &owner), nullptr);
    EXPECT_EQ(owner, &derived);

    std::vector<std::string> names;
    for (auto& [declaring, f] : derived.AllFields()) names.push_back(f->name);
    // Position of a name in the list; a name that is not there gives the list's size, which sorts
    // behind all the others.
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    const auto& behaviourFields = Type("Behaviour").fields;
    // The 3 stands for speed, mood and blend. Animatable fields are not among the stored ones,
    // although blend is registered as both.
    ASSERT_EQ(names.size(), 3 + behaviourFields.size());
    // Bases first, each type's fields in declaration order.
    for (auto& f : behaviourFields) EXPECT_LT(at(f.name), at("speed")) << f.name;
    EXPECT_LT(at("speed"), at("mood"));
    EXPECT_LT(at("mood"), at("blend"));

    BindDerived* d = MakeDerived();
    EXPECT_EQ(d->TypeName(), "BindDerived");
    EXPECT_EQ(d->typeInfo(), &derived);
}

TEST(Binding, TargetsAreCalledOnTheRightObject) {
    const TypeInfo& derived = Type("BindDerived");
    BindDerived* d = MakeDerived();

    const TargetInfo* baseMethod = derived.FindTarget("BaseMethod");
    ASSERT_NE(baseMethod, nullptr);
    EXPECT_FALSE(baseMethod->returnsRoutine);
    // invoke returns an optional routine, which stays empty for a plain method. The effect of the
    // call has to be read from the counter.
    EXPECT_FALSE(baseMethod->invoke(d).has_value());
    EXPECT_EQ(d->calls, 1);

    const TargetInfo* open = derived.FindTarget("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->invoke(d).has_value());
    EXPECT_EQ(d->opened, 1);

    // Routine targets hand back a routine that has not run yet.
    for (const char* name : {"BaseRoutine", "Slide"}) {
        SCOPED_TRACE(name);
        const TargetInfo* t = derived.FindTarget(name);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->returnsRoutine);
        // BaseRoutine adds to calls and Slide to opened, so the sum of the two serves both passes
        // of the loop without knowing which routine it runs.
        const int callsBefore = d->calls, openedBefore = d->opened;
        auto r = t->invoke(d);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(d->calls + d->opened, callsBefore + openedBefore);
        // Stepping by hand does not wait: Slide yields one second, yet the next Step continues at
        // once.
        EXPECT_TRUE(r->Step());
        EXPECT_EQ(d->calls + d->opened, callsBefore + openedBefore + 1);
        EXPECT_FALSE(r->Step());
        EXPECT_EQ(d->calls + d->opened, callsBefore + openedBefore + 2);
    }
    EXPECT_EQ(d->side, 42) << "calls through the base did not write into the other base";
}

TEST(Binding, MessagesAndAnimatableFields) {
    const TypeInfo& derived = Type("BindDerived");
    BindDerived* d = MakeDerived();

    const MessageInfo* signal = derived.FindMessage("OnSignal");
    ASSERT_NE(signal, nullptr);
    signal->invoke(d, "door opened");
    EXPECT_EQ(d->lastMessage, "door opened");
    const MessageInfo* ping = derived.FindMessage("Ping");
    ASSERT_NE(ping, nullptr);
    // Ping takes no parameter, so the text sent with the message is dropped.
    ping->invoke(d, "ignored");
    EXPECT_EQ(d->pings, 1);

    const TypeInfo* owner = nullptr;
    const AnimatableInfo* alpha = derived.FindAnimatable("alpha", &owner);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(owner, &Type("BindBase"));
    // The accessor gives the address of the live float inside the object. It must be the very
    // member, even though alpha belongs to the base and the base does not start where the object
    // does.
    EXPECT_EQ(alpha->access(d), &d->alpha);
    *alpha->access(d) = 0.25f;
    EXPECT_FLOAT_EQ(d->alpha, 0.25f);
    const AnimatableInfo* blend = derived.FindAnimatable("blend");
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->access(d), &d->blend);
}

TEST(Binding, FieldsAreReadThroughTheDeclaringType) {
    const TypeInfo& derived = Type("BindDerived");
    BindDerived* d = MakeDerived();
    NoRefsContext ctx;
    struct Case {
        const char* field;
        Json value;
    };
    for (const Case& c : {Case{"speed", 2.5}, Case{"mood", "Sleepy"}, Case{"blend", 0.75}}) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = derived.FindField(c.field, &owner);
        ASSERT_NE(f, nullptr) << c.field;
        // The codec works on a bare object pointer, so fromComponent has to turn the component
        // into a pointer to the declaring type first. speed needs the BindBase part and blend the
        // BindDerived one; using the wrong owner would address other memory.
        f->read(owner->fromComponent(d), c.value, ctx);
    }
    EXPECT_FLOAT_EQ(d->speed, 2.5f);
    EXPECT_EQ(d->mood, Mood::Sleepy);
    EXPECT_FLOAT_EQ(d->blend, 0.75f);
    EXPECT_EQ(d->side, 42);

    const TypeInfo* owner = nullptr;
    const FieldInfo* mood = derived.FindField("mood", &owner);
    // Enums are stored by name, so Mood::Sleepy is written as the text and not as 7.
    EXPECT_EQ(mood->write(owner->fromComponent(d), ctx), Json("Sleepy"));

    // A registered type can be created by name.
    Component* made = GameObject::Create("ByName")->AddComponent(derived);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<BindDerived*>(made), nullptr);
    LogCapture log;
    // Behaviour is registered and can be looked up, but it cannot be created: the result is null
    // and an error is logged. The capture is set up just before, to see that message.
    EXPECT_EQ(GameObject::Create("Abstract")->AddComponent(Type("Behaviour")), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "abstract"));
}

// Get returns a pointer into the object and does no conversion. If the requested type is not
// exactly the field's own, the answer is null, even where the two have the same size.
TEST(Binding, TypedReadsSeeTheLiveFieldThroughTheDeclaringTypeAndOnlyAsItsOwnType) {
    const TypeInfo& derived = Type("BindDerived");
    BindDerived* d = MakeDerived();
    const TypeInfo* speedOwner = nullptr;
    const FieldInfo* speed = derived.FindField("speed", &speedOwner);
    const TypeInfo* blendOwner = nullptr;
    const FieldInfo* blend = derived.FindField("blend", &blendOwner);
    const TypeInfo* moodOwner = nullptr;
    const FieldInfo* mood = derived.FindField("mood", &moodOwner);
    ASSERT_TRUE(speed && blend && mood);
    d->speed = 3.5f;
    d->blend = 0.25f;
    d->mood = Mood::Cross;
    // The base's field sits past Side in the object: read through the base's own pointer.
    const float* s = speed->Get<float>(speedOwner->fromComponent(d));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, &d->speed);
    EXPECT_FLOAT_EQ(*blend->Get<float>(blendOwner->fromComponent(d)), 0.25f);
    EXPECT_EQ(*mood->Get<Mood>(moodOwner->fromComponent(d)), Mood::Cross);
    d->speed = 4.0f; // the address, not a copy
    EXPECT_FLOAT_EQ(*s, 4.0f);
    EXPECT_EQ(speed->Get<int>(speedOwner->fromComponent(d)), nullptr) << "a float is not an int";
    EXPECT_EQ(speed->Get<bool>(speedOwner->fromComponent(d)), nullptr);
    EXPECT_EQ(mood->Get<int>(moodOwner->fromComponent(d)), nullptr) << "an enum is its own type";
}

TEST(Binding, UnknownNamesAnswerNull) {
    EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
    EXPECT_EQ(TypeRegistry::Find(""), nullptr);
    EXPECT_EQ(TypeRegistry::Find("bindderived"), nullptr) << "names are exact";
    const TypeInfo& derived = Type("BindDerived");
    EXPECT_EQ(derived.FindTarget("NoSuchTarget"), nullptr);
    EXPECT_EQ(derived.FindTarget(""), nullptr);
    EXPECT_EQ(derived.FindTarget("OnSignal"), nullptr) << "a message is not a target";
    EXPECT_EQ(derived.FindMessage("Open"), nullptr) << "a target is not a message";
    EXPECT_EQ(derived.FindMessage("NoSuchMessage"), nullptr);
    EXPECT_EQ(derived.FindField("noSuchField"), nullptr);
    EXPECT_EQ(derived.FindField("alpha"), nullptr) << "an animatable field is not a stored field";
    // The two lists are apart in this direction as well: speed is stored but not animatable.
    EXPECT_EQ(derived.FindAnimatable("speed"), nullptr);
    EXPECT_EQ(GameObject::Create("X")->GetComponentByTypeName("NoSuchType"), nullptr);
}

TEST(Binding, EnumNamesByValueAndNumber) {
    EXPECT_EQ(EnumName(Mood::Cross), "Cross");
    EXPECT_EQ(EnumName(Mood::Calm), "Calm");
    EXPECT_EQ(EnumName(static_cast<Mood>(3)), "3") << "a value without a name reads as its number";
    EXPECT_EQ(EnumParse<Mood>("Sleepy"), Mood::Sleepy);
    EXPECT_EQ(EnumParse<Mood>("sleepy"), std::nullopt);
    EXPECT_EQ(EnumParse<Mood>(""), std::nullopt);
    EXPECT_TRUE(EnumTable<Mood>::IsDefined(5));
    EXPECT_FALSE(EnumTable<Mood>::IsDefined(1));
    EXPECT_EQ(EnumTable<Mood>::Values(), (std::vector<Mood>{Mood::Calm, Mood::Cross, Mood::Sleepy}));

    struct Case {
        Json value;
        bool ok;
        Mood expected;
    };
    NoRefsContext ctx;
    // Reading accepts a name or a whole number. A boolean is refused rather than taken as 0 or 1,
    // a fraction is not rounded, and an unknown name is an error and not a default.
    for (const Case& c : {Case{"Cross", true, Mood::Cross}, Case{7, true, Mood::Sleepy}, Case{0, true, Mood::Calm},
                          Case{"Nope", false, {}}, Case{true, false, {}}, Case{2.5, false, {}},
                          Case{Json::array(), false, {}}}) {
        SCOPED_TRACE(c.value.dump());
        Mood m = Mood::Calm;
        if (c.ok) {
            FieldCodec<Mood>::Read(c.value, m, ctx);
            EXPECT_EQ(m, c.expected);
        } else {
            EXPECT_THROW(FieldCodec<Mood>::Read(c.value, m, ctx), LoadError);
        }
    }
    EXPECT_EQ(FieldCodec<Mood>::Write(Mood::Sleepy, ctx), Json("Sleepy"));
    // A value without a name is written as a JSON number, not as the text "3" that EnumName gives.
    EXPECT_EQ(FieldCodec<Mood>::Write(static_cast<Mood>(3), ctx), Json(3));
}

TEST(Binding, RecordsRoundTripAndNameTheFieldThatFailed) {
    Json j = Json::parse(R"({"name": "lift", "main": {"from": 1, "to": 2},
                             "spans": [{"from": 3, "to": 4}, {"from": 5, "to": 6}],
                             "mood": "Cross", "marks": [1, 2, 3], "extra": "stored records skip it"})");
    Track t;
    // Keys that match no field are skipped, so "extra" neither fails the read nor comes back when
    // the record is written.
    FromJson(j, t);
    EXPECT_EQ(t.name, "lift");
    EXPECT_FLOAT_EQ(t.main.to, 2);
    ASSERT_EQ(t.spans.size(), 2u);
    EXPECT_FLOAT_EQ(t.spans[1].from, 5);
    EXPECT_EQ(t.mood, Mood::Cross);
    EXPECT_EQ(t.marks, (std::vector<int>{1, 2, 3}));

    Json back = ToJson(t);
    EXPECT_FALSE(back.contains("extra"));
    Track again;
    FromJson(back, again);
    // Compares the JSON of both generations, which covers all registered fields at once without an
    // equality operator on Track.
    EXPECT_EQ(ToJson(again), back);
    EXPECT_EQ(back["mood"], "Cross");

    // Items count from zero, so item 1 is the second span. The first one lacks "to" and is still
    // accepted; the message must point past it and give the whole path: spans, item 1, from.
    Json bad = Json::parse(R"({"spans": [{"from": 1}, {"from": "far"}]})");
    try {
        Track b;
        FromJson(bad, b);
        // Reached only when the read did not throw.
        ADD_FAILURE() << "a text where a number belongs was accepted";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("spans"), std::string::npos) << what;
        EXPECT_NE(what.find("item 1"), std::string::npos) << what;
        EXPECT_NE(what.find("from"), std::string::npos) << what;
    }
}

// Each whole-number type takes exactly its own range, from integers and from
// numbers without a fraction; the value is left alone when a read fails.
template <class I>
void ExpectWholeNumberRange(const char* type) {
    SCOPED_TRACE(type);
    using L = std::numeric_limits<I>;
    NoRefsContext ctx;
    // Both ends of the range belong to it. The 7.0 stands for numbers written with a decimal point
    // but without a fraction, which are to be accepted as well.
    for (const Json& ok : {Json(L::min()), Json(L::max()), Json(0), Json(7.0)}) {
        I v{};
        FieldCodec<I>::Read(ok, v, ctx);
        // The number that came in as a double is converted to the type before comparing; the
        // others must come back exactly as given.
        EXPECT_EQ(Json(v), ok.is_number_float() ? Json(static_cast<I>(ok.get<double>())) : ok) << ok.dump();
    }
    // digits counts the value bits without the sign, which decides how the number past the maximum
    // is made. For int, max + 1 is computed in 64 bits as 2147483648; for a signed 64-bit type,
    // 2^63 still fits an unsigned one; for an unsigned 64-bit type, 2^64 exists only as a double.
    std::vector<Json> bad{Json(1e300), Json(-1e300), Json(2.5), Json("3")};
    // One past each end, as an integer where JSON has one, else as the nearest double beyond.
    if constexpr (L::digits < 63) bad.push_back(Json(static_cast<std::int64_t>(L::max()) + 1));
    else if constexpr (L::digits == 63) bad.push_back(Json(static_cast<std::uint64_t>(L::max()) + 1));
    else bad.push_back(Json(std::ldexp(1.0, 64)));
    // The same at the lower end: -1 for unsigned types and, for example, -129 for signed char.
    // -2^63 is itself a valid 64-bit value and exactly a double, so the first double below it is
    // used, 2048 further down.
    if constexpr (!L::is_signed) bad.push_back(Json(-1));
    else if constexpr (L::digits < 63) bad.push_back(Json(static_cast<std::int64_t>(L::min()) - 1));
    else bad.push_back(Json(std::nextafter(-std::ldexp(1.0, 63), -1e300)));
    for (const Json& j : bad) {
        // Starts at a value that none of the bad inputs would produce by truncation, so a partly
        // completed read shows up.
        I v = 5;
        EXPECT_THROW(FieldCodec<I>::Read(j, v, ctx), LoadError) << j.dump();
        EXPECT_EQ(v, 5) << j.dump();
    }
}

// The types span 7 to 64 value bits, signed and unsigned, so every branch of the range check is
// compiled and run. The two one-byte types also show that they are read as numbers and not as
// characters.
TEST(Binding, WholeNumbersOutsideTheirTypeAreRefused) {
    ExpectWholeNumberRange<signed char>("signed char");
    ExpectWholeNumberRange<std::uint8_t>("uint8");
    ExpectWholeNumberRange<std::int16_t>("int16");
    ExpectWholeNumberRange<int>("int");
    ExpectWholeNumberRange<unsigned>("unsigned");
    ExpectWholeNumberRange<long long>("long long");
    ExpectWholeNumberRange<std::uint64_t>("uint64");
}

TEST(Binding, RecordNumbersOutOfRangeNameTheirField) {
    struct Case {
        const char* text;
        const char* named;
    };
    // Each number is just valid JSON but too large for its field. 4294967296 is 2^32, which would
    // wrap to 0 in a 32-bit int; 2147483648 is one past the int beneath Mood; 1e39 exceeds the
    // largest float, about 3.4e38. None may be wrapped or turned into infinity.
    for (const Case& c : {Case{R"({"marks": [1, 1e300]})", "item 1"}, Case{R"({"marks": [4294967296]})", "marks"},
                          Case{R"({"mood": 1e300})", "mood"}, Case{R"({"mood": 2147483648})", "mood"},
                          Case{R"({"main": {"from": 1e39}})", "from"}}) {
        SCOPED_TRACE(c.text);
        Track t;
        try {
            FromJson(Json::parse(c.text), t);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}
