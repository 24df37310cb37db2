// Blocker volumes: closing the links of the brushes inside them, sharing a
// link between volumes, reopening, the 33rd volume, the region query and
// the volume's own per-frame update and action targets.
#include <gtest/gtest.h>

#include "NavTestKit.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/nav/NavBlockerVolume.h"

using namespace navtest;
using eng::GameObject;
using eng::LogCapture;
using eng::LogLevel;
using eng::Vector3;

namespace {

NavBlockerVolume* MakeVolume(Vector3 at, Vector3 size = Vector3(0.8f)) {
    auto* go = GameObject::Create("Volume");
    go->transform()->SetLocalPosition(at);
    auto* v = go->AddComponent<NavBlockerVolume>();
    v->size = size;
    return v;
}

bool Open(NavBrushLink* l) { return HasAnyFlag(l->flags, NavAccessFlags::NotBlocked); }

TEST(NavBlockerVolumeTest, AVolumeClosesTheLinksOfTheBrushesInsideItUntilDisabled) {
    // Static tiles, so their links outlive rescans and must be released.
    std::vector<NavBrushComponent*> t;
    for (int i = 0; i < 3; ++i) {
        t.push_back(MakeTile(Cat("T", i), Vector3(static_cast<float>(i), 0, 0)));
        t.back()->isStatic = true;
    }
    NavBlockerVolume* v = MakeVolume(Vector3(1, 0, 0));
    auto g = MakeGraph(t, {}, {v});
    g->UpdateLinks();
    EXPECT_EQ(v->blockingMask(), 1);
    ASSERT_EQ(v->prevCollidingBrushes.size(), 1u);
    EXPECT_EQ(v->prevCollidingBrushes[0].get(), t[1]);
    NavBrushLink* left = LinkBetween(t[0], t[1]);
    NavBrushLink* right = LinkBetween(t[1], t[2]);
    EXPECT_FALSE(Open(left));
    EXPECT_FALSE(Open(right));
    EXPECT_EQ(left->blockingMask, 1);
    EXPECT_EQ(static_cast<int>(left->flags), 63 & ~16);
    g->UpdateLinks();
    EXPECT_FALSE(Open(left)); // still covered at every rescan
    v->isEnabled = false;
    g->UpdateLinks();
    EXPECT_TRUE(Open(left));
    EXPECT_TRUE(Open(right));
    EXPECT_EQ(left->blockingMask, 0);
    EXPECT_TRUE(v->prevCollidingBrushes.empty());
}

TEST(NavBlockerVolumeTest, TwoVolumesKeepASharedLinkClosedUntilBothReleaseIt) {
    NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 0));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 0));
    a->isStatic = b->isStatic = true;
    NavBlockerVolume* onA = MakeVolume(Vector3(0, 0, 0));
    NavBlockerVolume* onB = MakeVolume(Vector3(1, 0, 0));
    auto g = MakeGraph({a, b}, {}, {onA, onB});
    g->UpdateLinks();
    NavBrushLink* link = LinkBetween(a, b);
    EXPECT_EQ(onB->blockingMask(), 2);
    EXPECT_EQ(link->blockingMask, 3);
    onA->isEnabled = false;
    g->UpdateLinks();
    EXPECT_EQ(link->blockingMask, 2);
    EXPECT_FALSE(Open(link));
    onB->isEnabled = false;
    g->UpdateLinks();
    EXPECT_EQ(link->blockingMask, 0);
    EXPECT_TRUE(Open(link));
}

TEST(NavBlockerVolumeTest, AVolumeBeyondTheThirtySecondIsReportedAndBlocksNothing) {
    LogCapture log;
    NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 0));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 0));
    std::vector<NavBlockerVolume*> volumes;
    for (int i = 0; i < 32; ++i) volumes.push_back(MakeVolume(Vector3(100.0f + static_cast<float>(i) * 5, 0, 0)));
    NavBlockerVolume* extra = MakeVolume(Vector3(1, 0, 0));
    volumes.push_back(extra);
    auto g = MakeGraph({a, b}, {}, volumes);
    Rescan2(*g);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavBlockerVolumes in the scene; this one blocks nothing"));
    EXPECT_EQ(volumes[31]->blockingMask(), static_cast<int>(1u << 31));
    EXPECT_EQ(extra->blockingMask(), 0);
    EXPECT_TRUE(Open(LinkBetween(a, b)));
}

TEST(NavBlockerVolumeTest, TheRegionQueryFindsEveryBrushInsideATurnedOrStretchedBox) {
    std::vector<NavBrushComponent*> row;
    for (int i = 0; i < 10; ++i) row.push_back(MakeTile(Cat("T", i), Vector3(0, 10, static_cast<float>(i))));
    auto g = MakeGraph(row);
    Rescan2(*g);
    // A unit box stretched ten times along z (its reach in depth far beyond
    // the length of its size): it covers depths 0 to 9.
    auto* box = GameObject::Create("Box");
    box->transform()->SetLocalPosition(Vector3(0, 10, 4.5f));
    box->transform()->SetLocalScale(Vector3(1, 1, 10));
    EXPECT_EQ(g->FindBrushesInRegion(box->transform(), Vector3(1, 1, 1)).size(), 10u);
    // Faces count as inside; a brush just outside does not.
    box->transform()->SetLocalScale(Vector3(1, 1, 1));
    box->transform()->SetLocalPosition(Vector3(0.5f, 10, 4));
    auto found = g->FindBrushesInRegion(box->transform(), Vector3(1, 1, 2));
    ASSERT_EQ(found.size(), 3u); // depths 3, 4 and 5, nearest first
    EXPECT_EQ(found[0], row[3]);
    EXPECT_EQ(found[2], row[5]);
    box->transform()->SetLocalPosition(Vector3(0.51f, 10, 4));
    EXPECT_TRUE(g->FindBrushesInRegion(box->transform(), Vector3(1, 1, 2)).empty());
    // Turned a quarter about y, the box's long side lies along z.
    box->transform()->SetLocalPosition(Vector3(0, 10, 4.5f));
    box->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    EXPECT_EQ(g->FindBrushesInRegion(box->transform(), Vector3(10, 1, 1)).size(), 10u);
    EXPECT_TRUE(g->FindBrushesInRegion(nullptr, Vector3(1.0f)).empty());
}

TEST(NavBlockerVolumeTest, TheVolumeAppliesItselfWhenItMovesOrIsEnabled) {
    NavManager* nav = MakeNavManager();
    NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 0));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 0));
    NavBlockerVolume* v = MakeVolume(Vector3(5, 0, 0));
    Frames();
    ASSERT_TRUE(Linked(a, b));
    EXPECT_TRUE(Open(LinkBetween(a, b)));
    // Moved onto B: blocked at the volume's next update, without a rescan.
    v->transform()->SetLocalPosition(Vector3(1, 0, 0));
    Frames();
    EXPECT_FALSE(Open(LinkBetween(a, b)));
    EXPECT_FALSE(nav->TestNavBrushesAreStillConnected(a, b, 1.0f)); // closed to every mover that needs NotBlocked
    // Disable is an action target inside a reconfiguration: the link opens at the rescan.
    const eng::TypeInfo* type = eng::TypeRegistry::Find("NavBlockerVolume");
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->FindTarget("Disable")->invoke(v).has_value());
    EXPECT_FALSE(v->isEnabled);
    EXPECT_EQ(nav->ReconfigurationCount(), 0);
    EXPECT_TRUE(nav->_scanWhenReady);
    Frames();
    EXPECT_TRUE(Open(LinkBetween(a, b)));
    type->FindTarget("Enable")->invoke(v);
    Frames();
    EXPECT_FALSE(Open(LinkBetween(a, b)));
}

TEST(NavBlockerVolumeTest, AZeroSizedVolumeIsReported) {
    LogCapture log;
    MakeVolume(Vector3(0.0f), Vector3(0.0f));
    Frames();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Zero-sized NavBlockerVolume"));
}

} // namespace
