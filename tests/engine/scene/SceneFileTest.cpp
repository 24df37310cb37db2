// Scene files end to end, from assets/scenes through the scene manager:
// hierarchy and transforms, references, value kinds, awake order, templates,
// copies of live objects, and loads that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/Project.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace eng;
using namespace scenetest;

namespace {

using Names = std::vector<std::string>;

// Allows an absolute error of 1e-4 on each axis, enough for the rounding that rotation and scaling
// leave in floats. The checks are non-fatal, so a wrong vector reports every axis that is off,
// each tagged with the given text.
void ExpectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

// Looks only at the top level of the active scene and returns the first object of that name, or
// null if there is none. Children are not searched, so AlphaChild has to be reached through
// GameObject::Find or its parent. Inactive roots are found as well, which the checks on Sleeper
// need.
GameObject* Root(const std::string& name) {
    for (GameObject* r : World::Get().activeScene().roots())
        if (r->name() == name) return r;
    return nullptr;
}

class SceneFiles : public ::testing::Test {
protected:
    // The scene is loaded but no frame is run, so every test here begins after awake and on-enable
    // and before the first start. If the assertion fails, the test framework skips the test body,
    // so the bodies can count on the scene being there.
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(SceneManager::LoadSceneNow("TestScene"));
    }
};

} // namespace

TEST_F(SceneFiles, BuildsTheHierarchyWithTransformsLayersAndTags) {
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestScene");
    Names roots;
    for (GameObject* r : World::Get().activeScene().roots()) roots.push_back(r->name());
    // Comparing the whole list pins the order of the roots as well as their names, and an extra
    // root fails too.
    EXPECT_EQ(roots, (Names{"Alpha", "Linker", "Sleeper", "Late", "CrateA", "CrateB"}));

    GameObject* alpha = Root("Alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->layer(), Project::NameToLayer("Touchable"));
    // The plain number is checked beside the lookup by name, so a lookup that gave the same wrong
    // answer on both sides would still be caught.
    EXPECT_EQ(alpha->layer(), 8);
    EXPECT_EQ(alpha->tag(), "Player");
    ExpectNear(alpha->transform()->localPosition(), {1, 2, 3}, "alpha position");
    ExpectNear(alpha->transform()->localScale(), {2, 2, 2}, "alpha scale");
    ExpectNear(alpha->transform()->forward(), {1, 0, 0}, "alpha turned 90 degrees about y");

    ASSERT_EQ(alpha->transform()->childCount(), 1);
    GameObject* child = alpha->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(child->name(), "AlphaChild");
    ASSERT_EQ(child->transform()->childCount(), 1);
    GameObject* grandchild = child->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(grandchild->name(), "AlphaGrandchild");
    EXPECT_EQ(grandchild->layer(), 4);
    EXPECT_EQ(GameObject::Find("Alpha/AlphaChild/AlphaGrandchild"), grandchild);
    // Local values stay local; world values compose scale, rotation and position.
    ExpectNear(child->transform()->localPosition(), {0, 0, 1}, "child local");
    // Worked through: the local (0, 0, 1) scaled by 2 is (0, 0, 2), the quarter turn about y makes
    // it (2, 0, 0), and adding Alpha's (1, 2, 3) gives (3, 2, 3). Applying the position before the
    // scale or the turn would give another point.
    ExpectNear(child->transform()->position(), {3, 2, 3}, "child world");
    ExpectNear(grandchild->transform()->position(), {3, 4, 3}, "grandchild world");

    GameObject* sleeper = Root("Sleeper");
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->activeSelf());
    GameObject* sleeperChild = sleeper->transform()->GetChild(0)->gameObject();
    // The child's own flag stays true. It is inactive only because its parent is, so switching the
    // parent on is enough to wake it, as the awake-order test relies on.
    EXPECT_TRUE(sleeperChild->activeSelf());
    EXPECT_FALSE(sleeperChild->activeInHierarchy());
}

TEST_F(SceneFiles, ResolvesReferencesEnumsAndNestedRecords) {
    auto* link = Root("Linker")->GetComponent<TestLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->label, "linker");
    EXPECT_EQ(link->target.get(), GameObject::Find("AlphaGrandchild"));
    EXPECT_EQ(link->later.get(), Root("Late")) << "a reference to an object later in the file";
    EXPECT_EQ(link->recorder.get(), GameObject::Find("AlphaChild")->GetComponent<TestRecorder>());
    EXPECT_EQ(link->crate.get(), Root("CrateA")->GetComponent<TestCrateBody>()) << "a component of a template instance";
    EXPECT_TRUE(link->refsSetAtAwake) << "references are set before awake";

    // The same enum is read in both of its stored forms, once from a name and once from a number.
    EXPECT_EQ(link->colourByName, TestColour::Blue);
    EXPECT_EQ(link->colourByNumber, TestColour::Green);
    EXPECT_FLOAT_EQ(link->span.from, 0.5f);
    EXPECT_FLOAT_EQ(link->span.to, 1.5f);
    ASSERT_EQ(link->spans.size(), 2u);
    EXPECT_FLOAT_EQ(link->spans[0].from, 1);
    EXPECT_FLOAT_EQ(link->spans[1].to, 4);
    ASSERT_EQ(link->stops.size(), 2u);
    EXPECT_EQ(link->stops[0].label, "first");
    EXPECT_FLOAT_EQ(link->stops[0].span.from, 10);
    EXPECT_EQ(link->stops[0].colour, TestColour::Green);
    EXPECT_EQ(link->stops[1].label, "second");
    EXPECT_FLOAT_EQ(link->stops[1].span.to, 21);
    EXPECT_EQ(link->stops[1].colour, TestColour::Blue);
}

// The expected order goes through the roots in file order and, under each, parent before child.
// Sleeper and its child are left out because they are inactive, and "crate", "lid" appears twice
// because the template is placed twice.
TEST_F(SceneFiles, AwakesActiveObjectsInFileOrderBeforeAnyStart) {
    // A disabled behaviour wakes but is neither enabled nor started.
    const Names awakeOrder{"alpha", "alphaChild", "alphaGrandchild", "linker", "late", "lateDisabled",
                           "crate", "lid", "crate", "lid"};
    const Names enabledOrder{"alpha", "alphaChild", "alphaGrandchild", "linker", "late", "crate", "lid", "crate", "lid"};
    EXPECT_EQ(CallsOf("Awake"), awakeOrder);
    EXPECT_EQ(CallsOf("OnEnable"), enabledOrder);
    EXPECT_TRUE(CallsOf("Start").empty());
    // Every awake comes before every on-enable.
    auto& calls = Calls();
    // The log holds entries such as "Awake:alpha", and rfind with position 0 is a test for the
    // prefix.
    auto lastAwake = std::find_if(calls.rbegin(), calls.rend(), [](auto& c) { return c.rfind("Awake:", 0) == 0; });
    auto firstEnable = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.rfind("OnEnable:", 0) == 0; });
    // Turns the reverse iterator into a forward index: an awake in tenth place has nine entries
    // before it and gives 9, so the first on-enable must be at 10 or later. With no awake at all
    // this would be -1 and pass, which the list comparisons above rule out.
    EXPECT_LT(calls.rend() - lastAwake - 1, firstEnable - calls.begin());

    for (auto* r : FindObjectsOfType<TestRecorder>(true)) {
        // Exactly one, also for objects that have not woken: fields are applied when the scene is
        // built, not put off until activation, and a template's instances do not get the step
        // twice.
        EXPECT_EQ(r->deserialized, 1) << r->label;
        if (r->awoken()) {
            EXPECT_EQ(r->deserializedAtAwake, 1) << r->label << ": stored fields applied before awake";
        }
    }

    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(CallsOf("Awake"), awakeOrder) << "nothing more woke";
    EXPECT_EQ(CallsOf("Start"), enabledOrder);

    // The inactive object and its child wake when activated, not before.
    GameObject* sleeper = Root("Sleeper");
    EXPECT_FALSE(sleeper->GetComponent<TestRecorder>()->awoken());
    sleeper->SetActive(true);
    const Names awake = CallsOf("Awake");
    // The log was not cleared, so the awakes of the load are still at its front. Skipping the
    // first ten, the length of awakeOrder, leaves just those caused by the activation.
    Names later(awake.begin() + static_cast<long>(awakeOrder.size()), awake.end());
    EXPECT_EQ(later, (Names{"sleeper", "sleeperChild"}));
}

TEST_F(SceneFiles, TemplatePlacedTwiceGivesIndependentCopies) {
    GameObject* a = Root("CrateA");
    GameObject* b = Root("CrateB");
    ASSERT_TRUE(a && b);
    auto* bodyA = a->GetComponent<TestCrateBody>();
    auto* bodyB = b->GetComponent<TestCrateBody>();
    ASSERT_TRUE(bodyA && bodyB);
    ASSERT_EQ(a->transform()->childCount(), 1);
    ASSERT_EQ(b->transform()->childCount(), 1);
    GameObject* lidA = a->transform()->GetChild(0)->gameObject();
    GameObject* lidB = b->transform()->GetChild(0)->gameObject();
    EXPECT_NE(lidA, lidB);

    // Each copy's references point inside that copy (template ids do not
    // collide with the scene's own ids 1 and 2).
    EXPECT_EQ(bodyA->lid.get(), lidA);
    EXPECT_EQ(bodyB->lid.get(), lidB);
    EXPECT_EQ(bodyA->lidRecorder.get(), lidA->GetComponent<TestRecorder>());
    EXPECT_EQ(bodyB->lidRecorder.get(), lidB->GetComponent<TestRecorder>());
    EXPECT_TRUE(bodyA->lidSetAtAwake);
    EXPECT_TRUE(bodyB->lidSetAtAwake);

    // The placement's name and position go over the template's.
    ExpectNear(lidA->transform()->position(), {10, 1, 0}, "lid of A");
    ExpectNear(lidB->transform()->position(), {20, 1, 0}, "lid of B");

    bodyA->label = "changed";
    EXPECT_EQ(bodyB->label, "crate");
    // Destroys A at once, so the raw pointers a, bodyA and lidA must not be used from here on.
    // What follows shows that B's lid and its recorder do not depend on A.
    DestroyImmediate(a);
    EXPECT_TRUE(bodyB->lid);
    EXPECT_EQ(lidB->GetComponent<TestRecorder>()->label, "lid");

    // Instantiating the stored template directly gives a third, separate copy.
    auto tmpl = Resources::Load<Template>("TestCrate");
    ASSERT_TRUE(tmpl);
    GameObject* c = SceneFile::Instantiate(*tmpl);
    ASSERT_NE(c, nullptr);
    auto* bodyC = c->GetComponent<TestCrateBody>();
    EXPECT_EQ(bodyC->lid.get(), c->transform()->GetChild(0)->gameObject());
    // The copy has woken by the time Instantiate returns; no frame is needed in between.
    EXPECT_TRUE(bodyC->awoken());
}

TEST(SceneCopies, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    auto* outside = GameObject::Create("Outside");
    auto* outsideRecorder = outside->AddComponent<TestRecorder>();
    auto* box = GameObject::Create("Box");
    box->transform()->SetPosition({5, 0, 0});
    auto* inner = GameObject::Create("Inner");
    // The local position is set after the parent, so it counts from the box: (5, 0, 0) plus (0, 2,
    // 0) puts the inner object at (5, 2, 0), the value the copy is checked against below.
    inner->transform()->SetParent(box->transform(), false);
    inner->transform()->SetLocalPosition({0, 2, 0});
    auto* innerRecorder = inner->AddComponent<TestRecorder>();
    innerRecorder->label = "inner";
    auto* body = box->AddComponent<TestCrateBody>();
    body->label = "box";
    body->lid = inner;
    body->lidRecorder = innerRecorder;
    body->outside = outside;
    body->outsideRecorder = outsideRecorder;
    auto* off = box->AddComponent<TestRecorder>();
    off->label = "off";
    off->SetEnabled(false);
    // Drops whatever building the originals logged, so the lists checked below hold only what the
    // copy did.
    Calls().clear();

    GameObject* copy = SceneFile::Instantiate(*box);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, box);
    auto* copyBody = copy->GetComponent<TestCrateBody>();
    ASSERT_NE(copyBody, nullptr);
    ASSERT_NE(copyBody, body);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyInner = copy->transform()->GetChild(0)->gameObject();
    EXPECT_NE(copyInner, inner);

    EXPECT_EQ(copyBody->label, "box");
    EXPECT_EQ(copyBody->lid.get(), copyInner) << "an internal reference points into the copy";
    EXPECT_EQ(copyBody->lidRecorder.get(), copyInner->GetComponent<TestRecorder>());
    EXPECT_EQ(copyBody->outside.get(), outside) << "an external reference stays";
    EXPECT_EQ(copyBody->outsideRecorder.get(), outsideRecorder);
    EXPECT_EQ(body->lid.get(), inner) << "the original is untouched";
    ExpectNear(copyInner->transform()->position(), {5, 2, 0}, "copied child");
    // Both components of the box wake in the order they were added, and only then the child's.
    // "off" wakes although it is disabled.
    EXPECT_EQ(CallsOf("Awake"), (Names{"box", "off", "inner"}));
    EXPECT_EQ(CallsOf("OnEnable"), (Names{"box", "inner"})) << "a disabled behaviour stays disabled in the copy";
    auto copied = copy->GetComponents<TestRecorder>();
    // Two, because TestCrateBody also counts as a TestRecorder: the body comes first and the
    // disabled recorder second, hence the index 1 below.
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1]->label, "off");
    EXPECT_FALSE(copied[1]->enabled());
    EXPECT_TRUE(copyBody->lidSetAtAwake);

    // Under a parent the copy's transform is local to it.
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({0, 0, 7});
    // The source is itself a child of the box here. Its copy goes under the parent passed in, not
    // beside the original.
    GameObject* child = SceneFile::Instantiate(*inner, holder->transform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform()->parent(), holder->transform());
    EXPECT_EQ(child->GetComponent<TestRecorder>()->label, "inner");
}

// ---- failing loads ----------------------------------------------------------

namespace {
// The scene name serves twice: to request the load, and with ".scene.json" added as the file name
// the error has to contain.
struct BrokenScene {
    const char* scene;
    const char* name; // what the error must name
};
} // namespace

TEST(SceneFileErrors, FailedLoadNamesTheFileObjectAndNameAndLeavesNothing) {
    for (const BrokenScene& c : {BrokenScene{"TestSceneUnknownType", "NoSuchComponent"},
                                 BrokenScene{"TestSceneUnknownField", "noSuchField"},
                                 BrokenScene{"TestSceneMissingRef", "99"}}) {
        SCOPED_TRACE(c.scene);
        // Each case starts from a fresh runtime, so objects or calls left by the case before
        // cannot hide or fake a failure. The test scenes are set up again after the reset, and the
        // log capture is new in each round, which keeps the count of one error exact.
        ResetRuntime();
        UseTestScenes();
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene));
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        const std::string& e = errors.front();
        EXPECT_NE(e.find(std::string(c.scene) + ".scene.json"), std::string::npos) << e;
        EXPECT_NE(e.find("\"Broken\""), std::string::npos) << e;
        EXPECT_NE(e.find(c.name), std::string::npos) << e;

        Scene& scene = World::Get().activeScene();
        EXPECT_NE(scene.name(), c.scene);
        EXPECT_EQ(scene.objectCount(), 0u);
        EXPECT_TRUE(scene.roots().empty());
        EXPECT_EQ(World::Get().behaviourCount(), 0u);
        EXPECT_TRUE(FindObjectsOfType<TestRecorder>(true).empty());
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(Calls().empty()) << "a half-built object woke or was destroyed as if it had: " << Calls().front();
        // A frame is run to show that the failed load left no awake, start or destroy waiting for
        // later.
        World::Get().RunFrame(1.0f / 60);
        EXPECT_TRUE(Calls().empty());
    }
}

TEST(SceneFileErrors, FailedLoadKeepsTheSceneThatWasLoaded) {
    UseTestScenes();
    ASSERT_TRUE(SceneManager::LoadSceneNow("TestScene"));
    const auto objects = World::Get().activeScene().objectCount();
    // Cleared after the good load, so an empty list at the end proves that no object of the old
    // scene was destroyed, and none of the failed one woke, along the way.
    Calls().clear();
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadSceneNow("TestSceneMissingRef"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestScene");
    EXPECT_EQ(World::Get().activeScene().objectCount(), objects);
    EXPECT_TRUE(Calls().empty());
    EXPECT_NE(GameObject::Find("Linker"), nullptr);
}

// ---- numbers out of range ---------------------------------------------------

namespace {

// Builds one object "Broken" (id 1) beside a recorder to refer to (id 2), from
// the text of the broken object's extra keys and of its gauge's fields.
bool BuildGauge(const std::string& objectKeys, const std::string& gaugeFields) {
    // The comma is added only when there is extra text, since an empty string would otherwise
    // leave a doubled or trailing comma and break the JSON. For example "layer": 31 gives {"id":
    // 1, "name": "Broken", "layer": 31, "components": ...}. The recorder comes first in the text
    // although its id is higher.
    const std::string text = R"({"objects": [
        {"id": 2, "name": "Other", "components": [{"type": "TestRecorder", "label": "other"}]},
        {"id": 1, "name": "Broken")" + (objectKeys.empty() ? "" : ", " + objectKeys) +
                             R"(, "components": [{"type": "TestGauge")" +
                             (gaugeFields.empty() ? "" : ", " + gaugeFields) + "}]}]}";
    const Json j = Json::parse(text);
    // The scene is built from the parsed text, and the file name is passed only so that errors can
    // quote it. A false from Build makes ChangeSceneNow refuse the scene, and that result is
    // returned.
    return World::Get().ChangeSceneNow("Numbers", [&](Scene& s) { return SceneFile::Build(j, s, "Numbers.scene.json"); });
}

struct OutOfRange {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* label;
    const char* objectKeys;
    const char* gaugeFields;
    // Field names keep their quotation marks, so "to" matches only as a quoted name and not inside
    // another word. A list item is named by its position from zero: in [1, 1e300] the bad one is
    // item 1.
    const char* named; // what the error must name besides the file and the object
};

// The test framework finds this by argument-dependent lookup, so it has to stay in the same
// namespace as the struct. Without it a case would be printed as raw bytes.
void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.label; }

class SceneFileNumbers : public ::testing::TestWithParam<OutOfRange> {};

} // namespace

TEST_P(SceneFileNumbers, OutOfRangeIsALoadErrorNamingFileObjectAndField) {
    const OutOfRange& c = GetParam();
    LogCapture log;
    EXPECT_FALSE(BuildGauge(c.objectKeys, c.gaugeFields));
    const auto errors = log.Messages(LogLevel::Error);
    // Fatal, because front() below needs an entry. Exactly one also means that a bad value is
    // reported once, not again by each outer level of the load.
    ASSERT_EQ(errors.size(), 1u);
    const std::string& e = errors.front();
    EXPECT_NE(e.find("Numbers.scene.json"), std::string::npos) << e;
    EXPECT_NE(e.find("\"Broken\""), std::string::npos) << e;
    EXPECT_NE(e.find(c.named), std::string::npos) << e;
    EXPECT_TRUE(FindObjectsOfType<TestGauge>(true).empty()) << "nothing of the failed load stays";
}

// Many values sit just past a limit, where a plain narrowing could yield a believable number: 256
// as a byte becomes 0, 4294967297 as a 32-bit int becomes 1, and 4294967299 becomes layer 3. For
// 1e30 each quaternion part fits a float, but its square, 1e60, does not, and a length of zero
// leaves nothing to divide by.
INSTANTIATE_TEST_SUITE_P(
    Values, SceneFileNumbers,
    ::testing::Values(
        OutOfRange{"IntHuge", "", R"("count": 1e300)", "\"count\""},
        OutOfRange{"IntHugeNegative", "", R"("count": -1e300)", "\"count\""},
        OutOfRange{"IntOneAboveItsRange", "", R"("count": 2147483648)", "\"count\""},
        OutOfRange{"IntOneBelowItsRange", "", R"("count": -2147483649)", "\"count\""},
        OutOfRange{"IntWholeButTooBigAsFloat", "", R"("count": 2147483648.0)", "\"count\""},
        OutOfRange{"UnsignedNegative", "", R"("mask": -1)", "\"mask\""},
        OutOfRange{"UnsignedHuge", "", R"("mask": 1e300)", "\"mask\""},
        OutOfRange{"ByteAbove255", "", R"("level": 256)", "\"level\""},
        OutOfRange{"LongLongFrom2To63", "", R"("big": 9223372036854775808)", "\"big\""},
        OutOfRange{"LongLongHugeFloat", "", R"("big": 1e300)", "\"big\""},
        OutOfRange{"FloatBeyondAFloat", "", R"("speed": 1e300)", "\"speed\""},
        OutOfRange{"EnumNumberHuge", "", R"("colour": 1e300)", "\"colour\""},
        OutOfRange{"EnumNumberBeyondInt", "", R"("colour": 4294967297)", "\"colour\""},
        OutOfRange{"ListItem", "", R"("marks": [1, 1e300])", "item 1"},
        OutOfRange{"NestedRecordField", "", R"("span": {"from": 0, "to": -1e300})", "\"to\""},
        OutOfRange{"ReferenceIndex", "", R"("link": {"ref": 2, "component": "TestRecorder", "index": 1e300})", "\"link\""},
        OutOfRange{"ReferenceIndexNegative", "", R"("link": {"ref": 2, "component": "TestRecorder", "index": -1})", "\"link\""},
        OutOfRange{"LayerBeyondInt", R"("layer": 4294967299)", "", "\"layer\""},
        OutOfRange{"LayerHuge", R"("layer": 1e300)", "", "\"layer\""},
        OutOfRange{"PositionBeyondAFloat", R"("position": [0, 1e300, 0])", "", "\"position\""},
        OutOfRange{"EulerBeyondAFloat", R"("rotation": [0, 0, -1e39])", "", "\"rotation\""},
        OutOfRange{"QuaternionTooLongToNormalise", R"("rotation": [1e30, 1e30, 1e30, 1e30])", "", "\"rotation\""},
        OutOfRange{"QuaternionOfLengthZero", R"("rotation": [0, 0, 0, 0])", "", "\"rotation\""},
        OutOfRange{"ScaleBeyondAFloat", R"("scale": [1e300, 1, 1])", "", "\"scale\""}),
    [](const auto& info) { return std::string(info.param.label); });

// The counterpart of the table above: the limits themselves must load, so a check that is too
// strict by one fails here. The shared suite name does not clash, as the table's cases are
// registered under the prefix "Values/".
TEST(SceneFileNumbers, EveryNumberInsideItsRangeLoads) {
    // Read as a double, 3.4028235e38 is slightly above the largest float but rounds to it, so a
    // loader comparing the double directly with that maximum would wrongly refuse it. The 2.0 and
    // 3.0 show that a whole number written with a decimal point is accepted for an enum and an
    // int.
    ASSERT_TRUE(BuildGauge(R"("layer": 31, "rotation": [0, 0, 0, 2], "position": [3.4028235e38, -3.4028235e38, 0])",
                           R"("count": -2147483648, "mask": 4294967295, "level": 255, "big": -9223372036854775808,
                              "speed": 3.4028235e38, "colour": 2.0, "marks": [2147483647, 3.0],
                              "link": {"ref": 2, "component": "TestRecorder", "index": 0})"));
    auto* g = FindObjectOfType<TestGauge>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, std::numeric_limits<int>::min());
    EXPECT_EQ(g->mask, std::numeric_limits<unsigned>::max());
    EXPECT_EQ(g->level, 255);
    EXPECT_EQ(g->big, std::numeric_limits<long long>::min());
    EXPECT_EQ(g->speed, std::numeric_limits<float>::max());
    EXPECT_EQ(g->colour, TestColour::Blue);
    EXPECT_EQ(g->marks, (std::vector<int>{2147483647, 3}));
    EXPECT_EQ(g->link.get(), Root("Other")->GetComponent<TestRecorder>());
    GameObject* broken = Root("Broken");
    EXPECT_EQ(broken->layer(), 31);
    const Quaternion q = broken->transform()->localRotation();
    // The file lists the real part last and the constructor takes it first, so [0, 0, 0, 2]
    // divided by its length 2 equals Quaternion(1, 0, 0, 0), no rotation.
    EXPECT_EQ(q, Quaternion(1, 0, 0, 0)) << "a quaternion of length 2 is normalised";
    EXPECT_EQ(broken->transform()->localPosition().x, std::numeric_limits<float>::max());
}
