/*
 * Gives scene-loading tests components that note what had happened to them by the time each hook
 * ran. A load fills the fields named in Reflect, and the hooks then append to the shared Calls()
 * list or store what they find in plain members. Those members are left out of Reflect, so their
 * values come from the hooks alone. Tests read both afterwards, with labels telling the objects
 * apart.
 */
#pragma once
// Component types the scene-file fixtures under assets/ name (Test*.scene.json,
// TestCrate.template.json). Registered in SceneTestTypes.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace scenetest {

// The values are 0, 1 and 2 in this order, so a colour given by number changes its meaning if the
// order does.
enum class TestColour { Red, Green, Blue };

// "Awake:label", "OnEnable:label", "Start:label", "OnDestroy:label", in call order.
std::vector<std::string>& Calls();
// The labels of the calls of one kind, in order.
std::vector<std::string> CallsOf(const std::string& kind);

// The Test*.scene.json fixtures lie among the game's scenes, but the project
// does not list them: after this they load by name (until the next reset).
void UseTestScenes();

struct TestSpan {
    float from = 0;
    float to = 0;
    static void Reflect(eng::TypeBuilder<TestSpan>& t) { t.Field("from", &TestSpan::from).Field("to", &TestSpan::to); }
};

// Puts a struct and an enum inside a struct, so a list of stops is read through several levels.
struct TestStop {
    std::string label;
    TestSpan span;
    TestColour colour = TestColour::Red;
    static void Reflect(eng::TypeBuilder<TestStop>& t) {
        t.Field("label", &TestStop::label).Field("span", &TestStop::span).Field("colour", &TestStop::colour);
    }
};

struct TestRecorder : eng::Behaviour {
    std::string label;
    int deserialized = 0;
    // Stays -1 until Awake runs. After that, 1 means the fields were read once before Awake, and 0
    // means Awake came first.
    int deserializedAtAwake = -1;

    void OnAfterDeserialize() override { ++deserialized; }
    void Awake() override {
        deserializedAtAwake = deserialized;
        Calls().push_back("Awake:" + label);
    }
    void OnEnable() override { Calls().push_back("OnEnable:" + label); }
    void Start() override { Calls().push_back("Start:" + label); }
    void OnDestroy() override { Calls().push_back("OnDestroy:" + label); }

    static void Reflect(eng::TypeBuilder<TestRecorder>& t) {
        t.Base<eng::Behaviour>().Field("label", &TestRecorder::label);
    }
};

struct TestCrateBody : TestRecorder {
    eng::Ref<eng::GameObject> lid;
    eng::Ref<TestRecorder> lidRecorder;
    eng::Ref<eng::GameObject> outside;
    eng::Ref<TestRecorder> outsideRecorder;
    bool lidSetAtAwake = false;

    void Awake() override {
        // The base call comes first because this override hides it: without it the "Awake:" entry
        // and the deserialize count would be lost.
        TestRecorder::Awake();
        // True only if both references resolve this early. The two outside references are not part
        // of the check.
        lidSetAtAwake = lid && lidRecorder;
    }

    static void Reflect(eng::TypeBuilder<TestCrateBody>& t) {
        t.Base<TestRecorder>()
            .Field("lid", &TestCrateBody::lid)
            .Field("lidRecorder", &TestCrateBody::lidRecorder)
            .Field("outside", &TestCrateBody::outside)
            .Field("outsideRecorder", &TestCrateBody::outsideRecorder);
    }
};

struct TestLink : TestRecorder {
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::GameObject> later;
    eng::Ref<TestRecorder> recorder;
    eng::Ref<TestCrateBody> crate;
    // Red is also the default, so only Green or Blue in a file shows that a value was really read.
    TestColour colourByName = TestColour::Red;
    TestColour colourByNumber = TestColour::Red;
    TestSpan span;
    std::vector<TestSpan> spans;
    std::vector<TestStop> stops;
    bool refsSetAtAwake = false;

    void Awake() override {
        TestRecorder::Awake();
        // All four must resolve, so one unset reference is enough to make this false.
        refsSetAtAwake = target && later && recorder && crate;
    }

    static void Reflect(eng::TypeBuilder<TestLink>& t) {
        t.Base<TestRecorder>()
            .Field("target", &TestLink::target)
            .Field("later", &TestLink::later)
            .Field("recorder", &TestLink::recorder)
            .Field("crate", &TestLink::crate)
            .Field("colourByName", &TestLink::colourByName)
            .Field("colourByNumber", &TestLink::colourByNumber)
            .Field("span", &TestLink::span)
            .Field("spans", &TestLink::spans)
            .Field("stops", &TestLink::stops);
    }
};

// Numbers of every kind a field can hold, for loads that must check their range.
struct TestGauge : eng::Behaviour {
    int count = 0;
    unsigned mask = 0;
    // Holds 0 to 255: an unchecked 256 would wrap to 0.
    std::uint8_t level = 0;
    // Wider than a double is exact: 9007199254740993 would become 9007199254740992 on the way
    // through one.
    long long big = 0;
    float speed = 0;
    TestColour colour = TestColour::Red;
    std::vector<int> marks;
    TestSpan span;
    eng::Ref<TestRecorder> link;

    static void Reflect(eng::TypeBuilder<TestGauge>& t) {
        t.Base<eng::Behaviour>()
            .Field("count", &TestGauge::count)
            .Field("mask", &TestGauge::mask)
            .Field("level", &TestGauge::level)
            .Field("big", &TestGauge::big)
            .Field("speed", &TestGauge::speed)
            .Field("colour", &TestGauge::colour)
            .Field("marks", &TestGauge::marks)
            .Field("span", &TestGauge::span)
            .Field("link", &TestGauge::link);
    }
};

} // namespace scenetest
