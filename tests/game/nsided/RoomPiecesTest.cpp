// The rotating-rooms level's small pieces: the mirrored yaw, the column that
// rises as its sources sink, and the two-statue puzzle's match.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerAction.h"
#include "game/nsided/NSidedCubeColumn.h"
#include "game/nsided/ReverseRotationFollower.h"
#include "game/nsided/StatueLogic.h"
#include "game/pieces/Rotatable.h"

using eng::GameObject;

namespace {

// Advances the world by n fixed steps of 1/60 s. The pieces do their work in the frame update, so
// a changed transform or angle has an effect to check only after a call of this.
void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// Counts the runs of the statue match actions.
class MatchProbe : public eng::Behaviour {
public:
    // The action in the fixture below names this method by the string "Hit", so the string here
    // and the one there must stay equal.
    static void Reflect(eng::TypeBuilder<MatchProbe>& t) { t.Base<eng::Behaviour>().Target("Hit", &MatchProbe::Hit); }
    void Hit() { ++hits; }
    int hits = 0;
};
ENG_REGISTER_TYPE(MatchProbe);

// The shown yaw is 630 minus the target's, taken round the circle: 0 gives 630, which is 270, and
// 300 gives 330. 315 and its opposite, 135, map to themselves.
TEST(ReverseRotationFollower, MirrorsTheYawAbout315) {
    struct Case {
        float targetYaw, shown;
    } cases[] = {{315, 315}, {0, 270}, {135, 135}, {300, 330}};
    for (const Case& c : cases) {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetLocalEulerAngles({10, c.targetYaw, 0});
        auto* mirror = GameObject::Create("Mirror")->AddComponent<ReverseRotationFollower>();
        mirror->targetTransform = target->transform();
        Frames();
        const eng::Vector3 angles = mirror->transform()->localEulerAngles();
        // Repeat brings the yaw into 0 to 360 first, so an equivalent angle such as -90 still
        // passes for 270.
        EXPECT_NEAR(eng::math::Repeat(angles.y, 360.0f), c.shown, 1e-3f) << c.targetYaw;
        EXPECT_NEAR(angles.x, 10.0f, 1e-3f) << "pitch is kept";
    }
}

TEST(NSidedCubeColumn, RisesAsItsSourcesSink) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetLocalPosition({0, 2, 0});
    b->transform()->SetLocalPosition({0, 2, 0});
    GameObject* columnObject = GameObject::Create("Column");
    columnObject->transform()->SetLocalPosition({3, 7, 4});
    auto* column = columnObject->AddComponent<NSidedCubeColumn>();
    column->sources = {a->transform(), b->transform()};
    // This frame has to run before the sources move, because the sinking below is measured from
    // the heights they have here.
    Frames();
    EXPECT_EQ(columnObject->transform()->localPosition(), (eng::Vector3{3, 0, 4})) << "sources at rest";
    a->transform()->SetLocalPosition({0, 1.5f, 0});
    b->transform()->SetLocalPosition({0, 1.0f, 0});
    Frames();
    EXPECT_FLOAT_EQ(columnObject->transform()->localPosition().y, 1.5f);
}

class StatueTest : public ::testing::Test {
protected:
    void SetUp() override {
        a = GameObject::Create("StatueA")->AddComponent<Rotatable>();
        b = GameObject::Create("StatueB")->AddComponent<Rotatable>();
        probe = GameObject::Create("Probe")->AddComponent<MatchProbe>();
        logic = GameObject::Create("Statues")->AddComponent<StatueLogic>();
        logic->statueA = a;
        logic->statueB = b;
        // The action reaches the probe by object, component type name and method name, so renaming
        // MatchProbe or Hit means changing these strings too.
        TriggerAction hit;
        hit.type = TriggerAction::Type::TriggerableAction;
        hit.target = probe->gameObject();
        hit.componentType = "MatchProbe";
        hit.methodName = "Hit";
        logic->statueMatchActions.actions.push_back(hit);
    }
    Rotatable* a = nullptr;
    Rotatable* b = nullptr;
    MatchProbe* probe = nullptr;
    StatueLogic* logic = nullptr;
};

TEST_F(StatueTest, StaysOffUntilEnabledThenTurnsTheStatuesToTheirStart) {
    Frames(2);
    EXPECT_FALSE(logic->enabled());
    EXPECT_EQ(a->currentAngle(), 0.0f);
    logic->Enable();
    // The start angles, 135 and 90, differ by 45 degrees, so enabling the logic does not itself
    // count as a match.
    Frames();
    EXPECT_FLOAT_EQ(a->currentAngle(), 135.0f);
    EXPECT_FLOAT_EQ(b->currentAngle(), 90.0f);
    EXPECT_EQ(probe->hits, 0);
}

TEST_F(StatueTest, AMatchRunsItsActionsOnceUntilItIsBroken) {
    logic->Enable();
    Frames();
    // Only statue A is turned in this test. B keeps its start angle of 90, which is what A's
    // angles are compared with.
    a->ApplyAngle(90.001f);
    Frames();
    EXPECT_EQ(probe->hits, 0) << "90.001 does not match 90";
    a->ApplyAngle(450.0f);
    Frames(5);
    EXPECT_EQ(probe->hits, 1) << "90 and 450 match; a held match starts one run, not one a frame";
    a->ApplyAngle(0.0f);
    // The logic has to see a frame with the statues apart. Without it, going from 450 to 90 would
    // be one held match and the count would stay at 1.
    Frames();
    a->ApplyAngle(90.0f);
    Frames(3);
    EXPECT_EQ(probe->hits, 2) << "a new match after a break runs again";
    logic->Disable();
    // A frame passes while the logic is off, and the match that was held before then counts as a
    // new one after Enable.
    Frames();
    logic->Enable();
    Frames();
    EXPECT_EQ(probe->hits, 3) << "switched on again while matched";
}

} // namespace
