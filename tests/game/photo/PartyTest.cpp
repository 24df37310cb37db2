// Party mode: the stored setting and its two controls, the dormant event
// (hidden controls, hat triggers that switch themselves off), and the hat's
// shrink and its blends between the hands and the head.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/levels/UserDataController.h"
#include "game/levelselect/AnniversarySettings.h"
#include "game/photo/HatPickup.h"
#include "game/photo/HatTrigger.h"
#include "game/props/OscillatingMover.h"
#include "game/ui/UIAxialLayout.h"
#include "game/widgets/UIDropdown.h"
#include "game/widgets/UIToggleButton.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// Wraps the given objects into a scene file and swaps it in for the current scene, so a test can
// build again in a loop and find the new objects under the same names. The frame at the end lets
// the components start before the test uses them. A failed ASSERT_TRUE leaves just this helper;
// the calling test goes on.
void Build(const std::string& objects) {
    const eng::Json file = eng::Json::parse(R"({"objects": [)" + objects + "]}");
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Party",
                                                 [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Party"); }));
    eng::World::Get().RunFrame(1.0f / 60.0f);
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// The settings page's party row (a toggle) and desktop row (a drop-down)
// inside a linear layout; withChecker adds the event's date checker.
void BuildSettings(bool withChecker) {
    // The refs name an object by id and a component on it by type, so ids and component types must
    // agree across the text. The checker object is in the scene either way; withChecker decides
    // whether the settings refer to it.
    Build(R"({"id": 1, "name": "UICamera", "components": [{"type": "Camera", "orthographic": true}, {"type": "UICamera"}],
       "children": [
         {"id": 2, "name": "Rows", "components": [{"type": "UILinearLayout"}], "children": [
           {"id": 3, "name": "PartyRow", "components": [{"type": "UILayout", "layoutWidth": 100, "layoutHeight": 50}],
            "children": [{"id": 4, "name": "PartyToggle", "components": [
              {"type": "UILayout", "layoutWidth": 100, "layoutHeight": 50}, {"type": "UIToggleButton"}]}]},
           {"id": 5, "name": "PcRow", "components": [{"type": "UILayout", "layoutWidth": 100, "layoutHeight": 50}],
            "children": [{"id": 6, "name": "PartyDropdown", "components": [
              {"type": "UILayout", "layoutWidth": 100, "layoutHeight": 50},
              {"type": "UIDropdown", "options": ["On", "Off"]}]}]}]}]},
     {"id": 7, "name": "Checker", "components": [{"type": "AnniversaryDateChecker"}]},
     {"id": 8, "name": "Settings", "components": [{"type": "AnniversarySettings",
       "partyButtonLayout": {"ref": 3, "component": "UILayout"}, "pcPartyLayout": {"ref": 5, "component": "UILayout"},
       "pcPartyDropdown": {"ref": 6, "component": "UIDropdown"})" +
          std::string(withChecker ? R"(, "anniversaryDateChecker": {"ref": 7, "component": "AnniversaryDateChecker"})" : "") +
          "}]}");
}

AnniversarySettings* Settings() { return GameObject::Find("Settings")->GetComponent<AnniversarySettings>(); }
UIDropdown* Dropdown() { return GameObject::Find("PartyDropdown")->GetComponent<UIDropdown>(); }
// The fallback of -1 is neither of the two values that the setting writes, so it shows that
// nothing has been stored.
int Stored() { return UserDataController::GetUserLocalPrefsInt(AnniversarySettings::partyModeKey, -1); }

TEST(PartySettingsTest, TheStoredValueIsOnUnlessItIsZeroOrAnythingButOne) {
    struct Case { std::optional<int> stored; bool party; };
    // The case with nothing stored has to come first, because the later ones write a value that
    // stays in the preferences.
    for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{7, false}}) {
        if (c.stored) UserDataController::SetUserLocalPrefsInt(AnniversarySettings::partyModeKey, *c.stored);
        // The setting is first put to the opposite of the expected result, so a load that left it
        // alone would fail.
        AnniversarySettings::partyMode = !c.party;
        AnniversarySettings::LoadSettings();
        EXPECT_EQ(AnniversarySettings::partyMode, c.party) << c.stored.value_or(-1);
    }
}

TEST(PartySettingsTest, ThePageShowsTheSettingAndTheDropDownTogglesOnlyOnAChange) {
    BuildSettings(false);
    Settings()->Init();
    EXPECT_TRUE(AnniversarySettings::partyMode) << "nothing stored: on";
    // Entry 0 of the drop-down is "On" and entry 1 is "Off", the reverse of the stored 1 for on
    // and 0 for off.
    EXPECT_EQ(Dropdown()->value(), 0);
    EXPECT_TRUE(Settings()->partyButton()->isSelected());

    struct Step { std::string value; bool party; int stored; };
    // The same entry is sent twice in a row. A handler that toggled on each event would flip the
    // setting back the second time; this one compares the entry with the setting first.
    for (const Step& s : {Step{"1", false, 0}, Step{"1", false, 0}, Step{"0", true, 1}, Step{"0", true, 1}}) {
        Dropdown()->onValueChanged.Invoke(s.value);
        EXPECT_EQ(AnniversarySettings::partyMode, s.party) << "entry " << s.value;
        EXPECT_EQ(Stored(), s.stored) << "entry " << s.value;
    }
    eng::LogCapture log;
    // An entry that is no number leaves the setting as it was and logs one error.
    Dropdown()->onValueChanged.Invoke(std::string("party"));
    EXPECT_TRUE(AnniversarySettings::partyMode);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);

    Settings()->ToggleParty();
    // The toggle changes and stores the setting. The refresh then brings both controls in line
    // with it, the drop-down to "Off" and the button to not selected.
    Settings()->RefreshButtons();
    EXPECT_EQ(Dropdown()->value(), 1);
    EXPECT_FALSE(Settings()->partyButton()->isSelected());
    // The value in memory is turned on without being stored, so the load that follows has to bring
    // back the stored off.
    AnniversarySettings::partyMode = true;
    AnniversarySettings::LoadSettings();
    EXPECT_FALSE(AnniversarySettings::partyMode) << "the toggle was stored";
}

TEST(PartySettingsTest, OutsideTheEventBothControlsHideAndTheRowClosesUp) {
    // -1 stands for nothing stored and has to come first, before the later rounds write a value.
    // The controls hide in all three cases, so the stored setting has no say in it.
    for (int stored : {-1, 0, 1}) {
        if (stored >= 0) UserDataController::SetUserLocalPrefsInt(AnniversarySettings::partyModeKey, stored);
        BuildSettings(true);
        Settings()->Init();
        EXPECT_FALSE(GameObject::Find("PartyRow")) << stored;
        EXPECT_FALSE(GameObject::Find("PcRow")) << stored;
        // The layout that arranges the two rows is switched off along with them.
        EXPECT_FALSE(GameObject::Find("Rows")->GetComponent<UILinearLayout>()->enabled()) << stored;
    }
    // The last round left 1 stored, and that value hid the rows when the checker was set. The
    // missing reference is the difference that keeps them here.
    BuildSettings(false);
    Settings()->Init();
    EXPECT_TRUE(GameObject::Find("PartyRow")) << "without a checker the controls stay";
    EXPECT_TRUE(GameObject::Find("PcRow"));
}

TEST(HatTriggerTest, HatTriggersSwitchThemselvesOffWithTheEventOver) {
    // The party setting is on and the checker is set to "AlwaysPass", yet both triggers are gone
    // after the one frame that Build runs, the one with a checker and the one without.
    UserDataController::SetUserLocalPrefsInt(AnniversarySettings::partyModeKey, 1);
    Build(R"({"id": 1, "name": "Checker", "components": [{"type": "AnniversaryDateChecker", "test": "AlwaysPass"}]},
       {"id": 2, "name": "HatWithChecker", "components": [{"type": "HatTrigger",
         "anniversaryDateChecker": {"ref": 1, "component": "AnniversaryDateChecker"}}]},
       {"id": 3, "name": "HatAlone", "components": [{"type": "HatTrigger"}]})");
    for (const char* name : {"HatWithChecker", "HatAlone"}) EXPECT_FALSE(GameObject::Find(name)) << name;
}

// The blend rises in a straight line to 1 at a tenth, holds until nine tenths and falls back to 0
// at the end: 0.05 gives 0.05 / 0.1 = 0.5, and 0.95 gives 0.5 on the way down. At 0.01 the line
// would give 0.1, but the expected value is 0, so the very start is cut off. Past the end, as at
// 1.2, it stays 0.
TEST(HatBlendTest, IdolReplaceMovesTheHatToTheHandsOverTheFirstAndLastTenth) {
    struct Case { float n, b; };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.01f, 0.0f}, Case{0.05f, 0.5f}, Case{0.1f, 1.0f}, Case{0.5f, 1.0f},
                          Case{0.9f, 1.0f}, Case{0.95f, 0.5f}, Case{1.0f, 0.0f}, Case{1.2f, 0.0f}})
        EXPECT_NEAR(HatPickup::IdolReplaceBlend(c.n), c.b, 1e-5f) << c.n;
}

// A hat on its floating parent (rotation given) with its mesh and the two
// poses; the main camera looks along +z from the origin.
void BuildHat(float parentYaw) {
    // The mesh and the two poses are children of the hat, so their local positions, rotations and
    // scales can be compared directly. The floating parent has scale 2 and no parent of its own,
    // which the shrink test below relies on.
    Build(R"({"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
       {"id": 2, "name": "Float", "rotation": [0, )" + std::to_string(parentYaw) + R"(, 0], "scale": [2, 2, 2],
        "components": [{"type": "OscillatingMover", "deltaPosition": [0, 0.5, 0]}],
        "children": [{"id": 3, "name": "Hat", "components": [{"type": "HatPickup",
          "_hatMeshTransform": {"ref": 4}, "holdingOffset": {"ref": 5}, "onHeadOffset": {"ref": 6}}],
          "children": [{"id": 4, "name": "Mesh"}, {"id": 5, "name": "Hold", "position": [0, -1, 0]},
                       {"id": 6, "name": "Head", "position": [0, 2, 0], "rotation": [0, 90, 0], "scale": [0.5, 0.5, 0.5]}]}]})");
}

HatPickup* Hat() { return GameObject::Find("Hat")->GetComponent<HatPickup>(); }

TEST(HatBlendTest, TheHatReachesTheHeadPoseAThirdOfASecondAfterHatOnHead) {
    BuildHat(0.0f);
    eng::Transform* mesh = GameObject::Find("Mesh")->transform();
    Hat()->HatOnHead();
    Frames(10);
    // Ten frames are 1/6 s, half the blend, so the mesh must still be short of the head pose's
    // height of 2. This rules out a jump straight to the pose.
    EXPECT_LT(mesh->localPosition().y, 1.99f) << "not there after 1/6 s";
    Frames(10);
    // After twenty frames, 1/3 s, the position, scale and yaw must all equal the head pose: height
    // 2, scale 0.5 and 90 degrees.
    EXPECT_NEAR(mesh->localPosition().y, 2.0f, 1e-3f);
    EXPECT_NEAR(mesh->localScale().x, 0.5f, 1e-3f);
    EXPECT_NEAR(eng::math::EulerAngles(mesh->localRotation()).y, 90.0f, 0.1f);
}

// The parent shrinks from 2 to 2 * 0.5 = 1, its own scale times that of the head pose. A yaw of
// 180 turns (1, 1, 1) into (-1, 1, -1), so the expected shift is one unit along each of the
// float's own axes; at yaw 0 there is none.
TEST(HatBlendTest, TheShrinkEndsOnTheHeadScaleAndShiftsAFloatFacingAwayFromTheCamera) {
    struct Case { float yaw; Vector3 shift; };
    for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{180.0f, {-1, 1, -1}}}) {
        BuildHat(c.yaw);
        auto* mover = GameObject::Find("Float")->GetComponent<OscillatingMover>();
        // The centre is copied before the shrink starts, because the shift is made within
        // ShrinkHat itself and no frame lies between the two readings. The mover's centre is read
        // rather than its position, which also carries the floating movement.
        const Vector3 centre = mover->_startPosition;
        Hat()->ShrinkHat();
        const Vector3 worldShift = mover->_startPosition - centre; // a root: local is world
        EXPECT_NEAR(glm::length(worldShift - c.shift), 0.0f, 1e-4f) << c.yaw;
        // The shrink takes about a second. Thirty frames bring the scale from 2 to about 1.5, half
        // of the way to 1.
        Frames(30);
        EXPECT_TRUE(Hat()->shrinking()) << c.yaw;
        EXPECT_NEAR(mover->transform()->localScale().x, 1.5f, 0.05f) << c.yaw << ": half way at half the time";
        // Together with the thirty before, this makes 62 frames, a little over one second, so
        // rounding in the summed frame times cannot leave the shrink unfinished.
        Frames(32);
        EXPECT_FALSE(Hat()->shrinking()) << c.yaw;
        EXPECT_NEAR(mover->transform()->localScale().x, 1.0f, 1e-4f) << c.yaw;
        // The float's travel ends at 0.1, down from 0.5. It shrinks more than the scale does, as
        // halving it would give 0.25.
        EXPECT_NEAR(glm::length(mover->deltaPosition - Vector3(0, 0.1f, 0)), 0.0f, 1e-4f) << c.yaw;
    }
}

} // namespace
