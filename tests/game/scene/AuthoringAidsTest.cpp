// The cube renamer and the two marker components.
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/scene/GeometryInvestigatorGismos.h"
#include "game/scene/MassCubeRenamer.h"
#include "game/scene/TrailerShot.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// ---- MassCubeRenamer -------------------------------------------------------------------------

struct NameCase {
    // A full local position, so that the cases can carry a y value and show that it does not reach
    // the name.
    Vector3 local;
    const char* expected;
};

class MassCubeRenamerNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(MassCubeRenamerNameTest, NameIsLocalXThenAbsoluteLocalZ) {
    EXPECT_EQ(MassCubeRenamer::NameFor(GetParam().local), GetParam().expected);
}

// The sign of x is kept and that of z is dropped: (-1.5, 0, 0) gives -1.5_0 and z -2 gives 2.
// Whole numbers print without decimals, and the y of 7 in the second case leaves no trace.
INSTANTIATE_TEST_SUITE_P(Positions, MassCubeRenamerNameTest,
                         ::testing::Values(NameCase{{1, 0, -2}, "1_2"}, NameCase{{0.5f, 7, 3.25f}, "0.5_3.25"},
                                           NameCase{{-1.5f, 0, 0}, "-1.5_0"}, NameCase{{12, 0, -0.1f}, "12_0.1"}));

TEST(MassCubeRenamerTest, RenamesTargetsByLocalPositionOnceWhenAsked) {
    GameObject* grid = GameObject::Create("Grid");
    grid->transform()->SetPosition({100, 0, 100}); // world position plays no part
    GameObject* a = GameObject::Create("CubeA");
    GameObject* b = GameObject::Create("CubeB");
    for (GameObject* go : {a, b}) go->transform()->SetParent(grid->transform(), false);
    a->transform()->SetLocalPosition({2, 1, -3});
    b->transform()->SetLocalPosition({-4, 0, 0.5f});

    auto* renamer = GameObject::Create("Renamer")->AddComponent<MassCubeRenamer>();
    // The null sits between the two cubes on purpose: it has to be skipped without ending the
    // loop, or CubeB would keep its old name.
    renamer->targets = {a->transform(), nullptr, b->transform()};
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(a->name(), "CubeA"); // rename not set

    // The flag works as a one-shot request: the next frame does the renaming and clears it.
    renamer->rename = true;
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(a->name(), "2_3");
    EXPECT_EQ(b->name(), "-4_0.5");
    EXPECT_FALSE(renamer->rename);

    // Cleared: a later move does not rename again.
    a->transform()->SetLocalPosition({9, 0, 9});
    eng::World::Get().RunFrame(1.0f / 60.0f);
    // The cube now stands at (9, 0, 9), so a second renaming would have shown as 9_9.
    EXPECT_EQ(a->name(), "2_3");
}

// ---- markers ------------------------------------------------------------------------------

TEST(MarkerComponentsTest, AreRegisteredWithoutFieldsOrTargets) {
    // Looked up by string, so the check covers the registered names as well as the classes.
    for (const char* name : {"TrailerShot", "GeometryInvestigatorGismos"}) {
        const eng::TypeInfo* type = eng::TypeRegistry::Find(name);
        // Ends the test on a missing type, because the next lines read through the pointer.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->isComponent) << name;
        EXPECT_TRUE(type->fields.empty()) << name;
        EXPECT_TRUE(type->targets.empty()) << name;
    }
    GameObject* go = GameObject::Create("Marked");
    // Both markers can sit on the same object.
    EXPECT_NE(go->AddComponent<TrailerShot>(), nullptr);
    EXPECT_NE(go->AddComponent<GeometryInvestigatorGismos>(), nullptr);
}

} // namespace
