// The orientation query, the override components' checks and copies, and
// the list sync of the material property overrides.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/orientation/OrientationOverrides.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// A 16:9 camera would answer landscape if it were asked, so the portrait answer shows that the
// registered configuration goes before the camera.
TEST(OrientationOverrideManager, TheGamesConfigurationAnswersPortraitOnEveryScreen) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<eng::Camera>();
    cam->SetAspect(16.0f / 9.0f);
    EXPECT_FALSE(OrientationOverrideManager::IsLandscape());
    EXPECT_TRUE(OrientationOverrideManager::IsPortrait());
}

TEST(OrientationOverrideManager, WithoutAConfigurationTheMainCamerasAspectDecides) {
    // ConfigurationTypes hands out the shared list by reference, but auto makes a copy here, so
    // clearing the list in the next statement leaves the saved entries intact for the end of the
    // test.
    auto saved = OrientationOverrideManager::ConfigurationTypes();
    OrientationOverrideManager::ConfigurationTypes().clear();
    EXPECT_FALSE(OrientationOverrideManager::IsLandscape()) << "no camera either: portrait";
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<eng::Camera>();
    cam->SetAspect(16.0f / 9.0f);
    EXPECT_TRUE(OrientationOverrideManager::IsLandscape());
    // Landscape needs an aspect above 1, and exactly 1 does not reach it.
    cam->SetAspect(1.0f);
    EXPECT_FALSE(OrientationOverrideManager::IsLandscape()) << "a square view is portrait";
    // A configuration registered later is found at the next query and kept.
    int created = 0;
    // The factory counts its calls. Two queries follow and the count stays at 1, so the first one
    // creates the configuration and the second uses the same object.
    OrientationOverrideManager::ConfigurationTypes().push_back([&] {
        ++created;
        return std::make_unique<OrientationOverridePlatform>();
    });
    // An aspect of 2 would be landscape by the camera, so the portrait answers that follow can
    // only come from the new configuration.
    cam->SetAspect(2.0f);
    EXPECT_FALSE(OrientationOverrideManager::IsLandscape());
    EXPECT_FALSE(OrientationOverrideManager::IsLandscape());
    EXPECT_EQ(created, 1);
    // The factory above holds a reference to the local counter, so it must leave the shared list
    // before this test returns. Putting the saved list back also gives later tests their
    // configuration again.
    OrientationOverrideManager::ConfigurationTypes() = saved;
}

// The limit is about (0.00001) squared and is compared with the squared distance. An offset of
// 0.000009 gives about 8e-11, which is below it. 1 + 0.00001f rounds up to roughly 1.00001001,
// whose squared offset of about 1.003e-10 lies just above it, so the points differ.
TEST(OrientationOverrides, VectorChecksUseTheSquaredDistanceEpsilon) {
    EXPECT_FLOAT_EQ(OrientationOverride::kVectorEpsilonSq, 9.9999994e-11f);
    struct Case { float offset; bool same; };
    for (const Case& c : {Case{0.0f, true}, Case{0.000009f, true}, Case{0.00001f, false}, Case{0.0001f, false}}) {
        EXPECT_EQ(OrientationOverride::SameVector({1, 2, 3}, {1 + c.offset, 2, 3}), c.same) << c.offset;
    }
}

TEST(OrientationOverrides, ChecksCompareTheLiveObjectWithEachVariant) {
    GameObject* go = GameObject::Create("Thing");
    go->transform()->SetLocalPosition({1, 2, 3});
    auto* t = go->AddComponent<OrientationTransformOverride>();
    // The live position equals the portrait variant and differs from the landscape one. The sync
    // check follows the portrait variant here, and the override is not unnecessary because its two
    // variants differ.
    t->_portrait.localPosition = {1, 2, 3};
    t->_landscape.localPosition = {4, 5, 6};
    EXPECT_TRUE(t->IsDataPortrait());
    EXPECT_FALSE(t->IsDataLandscape());
    EXPECT_TRUE(t->IsDataInSync()) << "portrait edition";
    EXPECT_TRUE(t->IsUsingOverride());
    EXPECT_FALSE(t->IsUnnecessary());
    EXPECT_EQ(t->GetShortName(), "[T]");

    auto* box = go->AddComponent<OrientationBoxColliderOverride>();
    EXPECT_FALSE(box->IsDataPortrait()) << "no collider: false";
    // The collider is added after the override and after a first check that found none, so a
    // lookup made once at start and kept would fail the next checks.
    auto* collider = go->AddComponent<eng::BoxCollider>();
    collider->size = {2, 2, 2};
    box->_landscape.size = {2, 2, 2};
    EXPECT_TRUE(box->IsDataLandscape()) << "the collider is fetched again while missing";
    EXPECT_FALSE(box->IsDataPortrait());
    // The first argument is the source and the second the destination. This call writes the stored
    // portrait values to the live collider, whose size goes from 2 to the variant's default of 1;
    // the landscape call further down goes the other way and stores the live values.
    box->CopyPortraitData(*box, *collider);
    EXPECT_EQ(collider->size, Vector3(1.0f));
    collider->center = {0, 1, 0};
    box->CopyLandscapeData(*collider, *box);
    EXPECT_EQ(box->_landscape.center, Vector3(0, 1, 0));

    auto* sphere = go->AddComponent<OrientationSphereColliderOverride>();
    auto* sc = go->AddComponent<eng::SphereCollider>();
    // The portrait variant is left at its default, which this radius has to equal for the first
    // check to pass.
    sc->radius = 1.0f;
    EXPECT_TRUE(sphere->IsDataPortrait());
    // The literal becomes the next float above 1, about 1.00000012. The vector checks would let so
    // small a difference pass, but the radius check does not.
    sc->radius = 1.0000001f;
    EXPECT_FALSE(sphere->IsDataPortrait()) << "the radius compares exactly";

    auto* vis = go->AddComponent<OrientationVisibilityOverride>();
    // The object is active, so it agrees with the variant set to visible here and disagrees with
    // the portrait one, which is left at not visible. Copying the portrait data at the end
    // therefore switches the object off.
    vis->SetVisibleInLandscape(true);
    EXPECT_TRUE(vis->IsDataLandscape());
    EXPECT_FALSE(vis->IsDataPortrait());
    EXPECT_FALSE(vis->IsUnnecessary());
    vis->CopyPortraitData(*vis, *go);
    EXPECT_FALSE(go->activeSelf());
}

// Entries are paired by index, not by name. The first list gives the length and the names, and the
// second keeps its own values where it has them: "_x" with 10 becomes "_A" with 10, and the
// entries with 30 and 40 are cut off.
TEST(OrientationOverrides, SyncingListsKeepsTheOthersValuesAndTakesTheActiveNames) {
    using Pair = PropertyPair<float>;
    const std::vector<Pair> portrait{{"_A", 1.0f}, {"_B", 2.0f}};
    std::vector<Pair> four{{"_x", 10.0f}, {"_y", 20.0f}, {"_z", 30.0f}, {"_w", 40.0f}};
    SyncOverrideArrays(portrait, four);
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[0].propertyName, "_A");
    EXPECT_EQ(four[0].propertyValue, 10.0f);
    EXPECT_EQ(four[1].propertyName, "_B");
    EXPECT_EQ(four[1].propertyValue, 20.0f);
    // Where the second list has no entry at an index, a new one is added with the value 0, not
    // with the 2 that the first list holds for "_B".
    std::vector<Pair> empty;
    SyncOverrideArrays(portrait, empty);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[1].propertyName, "_B");
    EXPECT_EQ(empty[1].propertyValue, 0.0f);
    // An empty first list empties the second one too, and its values are lost.
    SyncOverrideArrays(std::vector<Pair>{}, four);
    EXPECT_TRUE(four.empty());
}

// The inactive child is part of the result, and the parent comes before its child. The checks
// below rely on that order.
TEST(OrientationUtils, FindsComponentsUnderInactiveObjectsToo) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<OrientationVisibilityOverride>();
    child->SetActive(false);
    root->AddComponent<OrientationVisibilityOverride>();
    const auto found = OrientationUtils::FindObjectsOfTypeIncludingInactive<OrientationVisibilityOverride>(*root->scene());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject(), root);
    EXPECT_EQ(found[1]->gameObject(), child);
}

} // namespace
