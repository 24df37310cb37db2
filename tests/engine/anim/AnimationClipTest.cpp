/*
 * Checks how animation clips are made, from resource files, from JSON text and by SetCurve calls,
 * and what they then hold. The file tests go through Resources with the assets path set by the
 * fixture, while the JSON tests call FromJson directly and can read its error text. Results are
 * judged by sampling the finished curves, so tangents and key order are tested by their effect.
 * Some cases bind to AnimTestReceiver, which has to be registered in the same test program.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/store/Folders.h"

using namespace eng;

namespace {

class ClipResource : public ::testing::Test {
protected:
    void SetUp() override { Folders::SetAssetsPath(std::string(TEST_FIXTURES_DIR) + "/assets"); }
};

// Gives the first curve with this path and kind, or null. The pointer leads into the clip's own
// list, so the clip must outlive it and must not gain curves meanwhile.
const ClipCurve* FindCurve(const AnimationClip& clip, const std::string& path, ClipProperty kind) {
    for (auto& c : clip.curves())
        if (c.path == path && c.kind == kind) return &c;
    return nullptr;
}

std::shared_ptr<AnimationClip> Parse(const char* text, std::string* error = nullptr) {
    return AnimationClip::FromJson(Json::parse(text), "Test", error);
}

} // namespace

TEST_F(ClipResource, LoadsEveryPartOfTheJsonForm) {
    // Starts capturing before the load, so errors logged during it are counted.
    LogCapture log;
    auto clip = Resources::Load<AnimationClip>("clips/Bob");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(clip->name, "Bob"); // from the file, as the JSON gives none
    EXPECT_EQ(clip->wrapMode, ClipWrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->frameRate, 30);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    ASSERT_EQ(clip->curves().size(), 4u);

    const ClipCurve* y = FindCurve(*clip, "", ClipProperty::PositionY);
    ASSERT_NE(y, nullptr);
    EXPECT_FLOAT_EQ(y->curve.Evaluate(0.25f), 1.0f); // straight segments by default
    EXPECT_FLOAT_EQ(y->curve.Evaluate(0.75f), 1.0f);

    const ClipCurve* lid = FindCurve(*clip, "Lid", ClipProperty::EulerX);
    ASSERT_NE(lid, nullptr);
    // With flat tangents at both ends a segment follows 3u² - 2u³. At u = 0.25 that is 0.1875 -
    // 0.03125 = 0.15625 of the full 90 degrees, where a straight line would give 0.25.
    EXPECT_NEAR(lid->curve.Evaluate(0.25f), 90 * 0.15625f, 1e-4); // flat tangents ease in

    const ClipCurve* active = FindCurve(*clip, "Lid", ClipProperty::Active);
    ASSERT_NE(active, nullptr);
    EXPECT_FLOAT_EQ(active->curve.Evaluate(0.7f), 1.0f); // a step, not a ramp

    const ClipCurve* field = FindCurve(*clip, "Lid", ClipProperty::Field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->component, "AnimTestReceiver");
    EXPECT_EQ(field->property, "blend");
    EXPECT_FLOAT_EQ(field->curve.keys()[0].outTangent, 2.0f);

    // Events come out in time order; a missing argument is empty.
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_FLOAT_EQ(clip->events()[0].time, 0.25f);
    EXPECT_EQ(clip->events()[0].stringParameter, "");
    EXPECT_EQ(clip->events()[1].stringParameter, "half");
}

TEST_F(ClipResource, MalformedFilesAreLoggedAndGiveNothing) {
    struct Case {
        const char* name;
        const char* logged;
    };
    for (const Case& c : {Case{"clips/Broken", "Broken.clip.json"}, Case{"clips/UnknownProperty", "localPosition.w"}}) {
        // A new capture for each case, so one file's error cannot satisfy the check for the next.
        LogCapture log;
        EXPECT_EQ(Resources::Load<AnimationClip>(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
    }
}

TEST(ClipJson, RejectsWhatItCannotRead) {
    // Each text breaks one rule: wrong root type, unknown wrap mode, short key, non-numeric value,
    // unknown tangent mode, unknown component, a field that is not animatable, the active flag
    // bound to Transform, an event without a function, and a negative length.
    const char* bad[] = {
        R"([1, 2])",
        R"({"wrapMode": "Sometimes"})",
        R"({"curves": [{"property": "localPosition.x", "keys": [[0]]}]})",
        R"({"curves": [{"property": "localPosition.x", "keys": [[0, "a"]]}]})",
        R"({"curves": [{"property": "localPosition.x", "tangents": "wobbly", "keys": []}]})",
        R"({"curves": [{"path": "A", "component": "NoSuchType", "property": "x", "keys": []}]})",
        R"({"curves": [{"component": "AnimTestReceiver", "property": "calls", "keys": []}]})",
        R"({"curves": [{"component": "Transform", "property": "m_IsActive", "keys": []}]})",
        R"({"events": [{"time": 1}]})",
        R"({"length": -1})",
    };
    for (const char* text : bad) {
        // Declared inside the loop, so a message left by the previous text cannot pass for this
        // one.
        std::string error;
        EXPECT_EQ(Parse(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ClipJson, KeyFormsAndTangentModes) {
    auto clip = Parse(R"({"curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [1, 10], [2, 0]]},
        {"property": "localPosition.y", "tangents": "step", "keys": [[0, 0], [1, 10]]},
        {"property": "localPosition.z", "keys": [{"time": 1, "value": 4, "in": 1, "out": 1}, [0, 3, 1, 1]]}
    ]})");
    ASSERT_NE(clip, nullptr);
    const auto& x = clip->curves()[0].curve;
    EXPECT_FLOAT_EQ(x.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(x.Evaluate(1.5f), 5.0f);
    const auto& y = clip->curves()[1].curve;
    // A step holds the earlier key right up to the next one and switches exactly on it.
    EXPECT_FLOAT_EQ(y.Evaluate(0.99f), 0.0f);
    EXPECT_FLOAT_EQ(y.Evaluate(1.0f), 10.0f);
    const auto& z = clip->curves()[2].curve; // keys sorted by time
    // The keys are listed backwards on purpose. Sorted, they run from 3 to 4 with a slope of 1 at
    // both ends, which is a straight line, so the middle is 3.5.
    EXPECT_FLOAT_EQ(z.Evaluate(0.5f), 3.5f);
}

TEST(ClipJson, LengthIsTheLatestKeyOrEventUnlessGiven) {
    auto automatic = Parse(R"({"curves": [{"property": "localScale.x", "keys": [[0, 1], [0.5, 2]]}],
                               "events": [{"time": 0.8, "function": "OnStep"}]})");
    ASSERT_NE(automatic, nullptr);
    // The event at 0.8 lies after the last key at 0.5, so it sets the length.
    EXPECT_FLOAT_EQ(automatic->length(), 0.8f);
    auto given = Parse(R"({"length": 2, "curves": [{"property": "localScale.x", "keys": [[0, 1], [0.5, 2]]}]})");
    ASSERT_NE(given, nullptr);
    EXPECT_FLOAT_EQ(given->length(), 2.0f);
}

TEST(ClipInCode, SetCurveReplacesTheSameBindingAndRefusesUnknownNames) {
    AnimationClip clip("Made");
    EXPECT_TRUE(clip.SetCurve("Arm", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1)));
    // Naming Transform gives the same binding as leaving the component out, so this replaces the
    // first curve. That is why two curves remain after three calls, and why the length is 2.
    EXPECT_TRUE(clip.SetCurve("Arm", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 1)));
    EXPECT_TRUE(clip.SetCurve("Arm", "AnimTestReceiver", "blend", AnimationCurve::Linear(0, 0, 1, 1)));
    EXPECT_EQ(clip.curves().size(), 2u);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);

    LogCapture log;
    EXPECT_FALSE(clip.SetCurve("Arm", "rotation.q", AnimationCurve::Linear(0, 0, 1, 1)));
    EXPECT_FALSE(clip.SetCurve("Arm", "AnimTestReceiver", "nothing", AnimationCurve::Linear(0, 0, 1, 1)));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // A refused call logs one error and leaves the existing curves as they were.
    EXPECT_EQ(clip.curves().size(), 2u);

    // The active flag is always a step, whatever curve it is given.
    EXPECT_TRUE(clip.SetCurve("", "m_IsActive", AnimationCurve::Linear(0, 0, 1, 1)));
    // A ramp would read 0.9 here. As a step it holds the first key's 0 until time 1.
    EXPECT_FLOAT_EQ(clip.curves().back().curve.Evaluate(0.9f), 0.0f);
}
