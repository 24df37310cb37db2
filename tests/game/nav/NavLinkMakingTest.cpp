// Link making: only where pieces look joined on screen, with the
// orientation, depth, chunk and blocker rules, the stairs rule, the static
// and dynamic passes, permanent links and the faults of the link pool.
#include <gtest/gtest.h>

#include "NavTestKit.h"
#include "game/nav/NavAStar.h"
#include "game/nav/NavBlockerPlane.h"

#include <cmath>

using namespace navtest;
using eng::LogCapture;
using eng::LogLevel;
using eng::Vector3;

namespace {

TEST(NavLinkMakingTest, BrushesAtDifferentDepthsLinkWhereTheyMeetOnScreen) {
    struct Row {
        Vector3 other;
        bool linked;
    } rows[] = {
        {{1.0f, 0, 5}, true},    // far behind, but its edge meets on screen
        {{1.0f, 0, -3}, true},   // in front
        {{1.3f, 0, 5}, true},    // 0.3 apart on screen
        {{1.32f, 0, 5}, false},  // 0.32 apart: squared distance above 0.1
        {{1.0f, 0.4f, 0}, false},
        {{3.0f, 0, 0}, false},
    };
    for (const Row& r : rows) {
        eng::World::Reset();
        NavBrushComponent* a = MakeTile("A", Vector3(0.0f));
        NavBrushComponent* b = MakeTile("B", r.other);
        auto g = MakeGraph({a, b});
        Rescan2(*g);
        EXPECT_EQ(Linked(a, b), r.linked) << r.other.x << " " << r.other.y << " " << r.other.z;
        EXPECT_EQ(Linked(b, a), r.linked);
        if (r.linked) {
            EXPECT_EQ(FlagsBetween(a, b), 63);
        }
    }
}

TEST(NavLinkMakingTest, BoundariesPointingTheSameWayNeverJoin) {
    NavBrushComponent* a = MakeTile("A", Vector3(0.0f));
    // A brush whose one boundary sits on A's right edge, pointing right as well.
    NavBrushComponent* b = MakeBrush("B", Vector3(0, 0, 2), {{0.5f, 0, 0}});
    auto g = MakeGraph({a, b});
    Rescan2(*g);
    EXPECT_FALSE(Linked(a, b));
}

TEST(NavLinkMakingTest, ANearBoundaryWithAFrontFaceRefusesAFarOne) {
    for (auto [deeper, linked] : {std::pair{0.6f, false}, std::pair{0.4f, true}}) {
        eng::World::Reset();
        // A's right boundary lies 0.2 nearer the viewer than A: it has a front face.
        NavBrushComponent* a = MakeBrush("A", Vector3(0.0f), {{0.5f, 0, -0.2f}});
        NavBrushComponent* b = MakeTile("B", Vector3(1, 0, -0.2f + deeper));
        auto g = MakeGraph({a, b});
        Rescan2(*g);
        EXPECT_TRUE(BoundaryAt(a, 0)->hasFrontFace);
        EXPECT_EQ(Linked(a, b), linked) << deeper;
    }
}

TEST(NavLinkMakingTest, BrushesOfDifferentChunksLinkOnlyWhenBothAreDynamic) {
    struct Row {
        bool aStatic, bStatic;
        bool linked;
    } rows[] = {{false, false, true}, {true, true, false}, {true, false, false}, {false, true, false}};
    for (const Row& r : rows) {
        eng::World::Reset();
        NavBrushComponent* a = MakeTile("A", Vector3(0.0f));
        NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 1));
        a->isStatic = r.aStatic;
        b->isStatic = r.bStatic;
        a->chunkIndex = 1;
        b->chunkIndex = 2;
        auto g = MakeGraph({a, b});
        Rescan2(*g);
        EXPECT_EQ(Linked(a, b), r.linked) << r.aStatic << r.bStatic;
        // The same chunk links them in every case.
        eng::World::Reset();
        a = MakeTile("A", Vector3(0.0f));
        b = MakeTile("B", Vector3(1, 0, 1));
        a->isStatic = r.aStatic;
        b->isStatic = r.bStatic;
        a->chunkIndex = b->chunkIndex = 3;
        auto same = MakeGraph({a, b});
        Rescan2(*same);
        EXPECT_TRUE(Linked(a, b));
    }
}

TEST(NavLinkMakingTest, ABlockerPlaneBetweenTheBrushCentresKeepsThemApart) {
    NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 0));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 2));
    auto* go = eng::GameObject::Create("Plane");
    go->transform()->SetLocalPosition(Vector3(0.5f, 0, 1));
    auto* plane = go->AddComponent<NavBlockerPlane>();
    auto g = MakeGraph({a, b}, {plane});
    Rescan2(*g);
    EXPECT_FALSE(Linked(a, b));
    // A plane beside the segment blocks nothing.
    eng::World::Reset();
    a = MakeTile("A", Vector3(0, 0, 0));
    b = MakeTile("B", Vector3(1, 0, 2));
    go = eng::GameObject::Create("Plane");
    go->transform()->SetLocalPosition(Vector3(5, 0, 1));
    plane = go->AddComponent<NavBlockerPlane>();
    auto g2 = MakeGraph({a, b}, {plane});
    Rescan2(*g2);
    EXPECT_TRUE(Linked(a, b));
}

TEST(NavLinkMakingTest, TheFirstRescanMakesStaticLinksOnlyAndTheyStay) {
    NavBrushComponent* s1 = MakeTile("S1", Vector3(0, 0, 0));
    NavBrushComponent* s2 = MakeTile("S2", Vector3(1, 0, 0.5f));
    NavBrushComponent* d = MakeTile("D", Vector3(2, 0, 1));
    s1->isStatic = s2->isStatic = true;
    auto g = MakeGraph({s1, s2, d});
    g->UpdateLinks();
    EXPECT_TRUE(Linked(s1, s2));
    EXPECT_FALSE(Linked(s2, d));
    EXPECT_EQ(g->staticLinkCount(), 1);
    EXPECT_EQ(g->dynamicLinkCount(), 0);
    EXPECT_TRUE(LinkBetween(s1, s2)->isStatic);
    g->UpdateLinks();
    EXPECT_TRUE(Linked(s2, d));
    EXPECT_FALSE(LinkBetween(s2, d)->isStatic);
    // A dynamic piece that moves away loses its links at the next rescan, and gets them back.
    d->transform()->SetLocalPosition(Vector3(5, 0, 1));
    g->UpdateLinks();
    EXPECT_FALSE(Linked(s2, d));
    EXPECT_EQ(g->dynamicLinkCount(), 0);
    d->transform()->SetLocalPosition(Vector3(2, 0, 1));
    g->UpdateLinks();
    EXPECT_TRUE(Linked(s2, d));
    // A static brush that moves keeps its static links.
    s2->transform()->SetLocalPosition(Vector3(9, 9, 0));
    g->UpdateLinks();
    EXPECT_TRUE(Linked(s1, s2));
    EXPECT_EQ(g->staticLinkCount(), 1);
}

TEST(NavLinkMakingTest, PairTestsAreCountedAsTheDesignCountsThem) {
    NavBrushComponent* s = MakeTile("S", Vector3(0, 0, 0));
    NavBrushComponent* d1 = MakeTile("D1", Vector3(10, 0, 1));
    NavBrushComponent* d2 = MakeTile("D2", Vector3(20, 0, 2));
    NavBrushComponent* s2 = MakeTile("S2", Vector3(30, 0, 3));
    s->isStatic = s2->isStatic = true;
    auto g = MakeGraph({s, d1, d2, s2});
    g->UpdateLinks();
    EXPECT_EQ(g->staticTestCount(), 1); // S against S2
    EXPECT_EQ(g->dynamicTestCount(), 0);
    g->UpdateLinks();
    EXPECT_EQ(g->staticTestCount(), 2);  // S against D1 and D2
    EXPECT_EQ(g->dynamicTestCount(), 3); // D1 against D2 and S2, D2 against S2
}

TEST(NavLinkMakingTest, AnInactiveBrushGetsNoLinksOfItsOwnButAPartnersPermanentLinkReachesIt) {
    NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 0));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 1));
    NavBrushComponent* door = MakeTile("Door", Vector3(10, 0, 2));
    NavBrushComponent* far = MakeTile("Far", Vector3(20, 0, 3));
    // A one-sided permanent connection from A to the door, and a pair that names each other.
    BoundaryAt(a, 2)->permanentConnection = BoundaryAt(door, 3);
    BoundaryAt(door, 2)->ConnectTo(BoundaryAt(far, 3), true);
    auto g = MakeGraph({a, b, door, far});
    Rescan2(*g);
    EXPECT_TRUE(Linked(a, b));
    EXPECT_TRUE(Linked(a, door));
    EXPECT_EQ(BoundaryAt(door, 2)->links.size(), 2u); // one link from each side
    EXPECT_EQ(BoundaryAt(far, 3)->links.size(), 2u);

    b->gameObject()->SetActive(false);
    door->gameObject()->SetActive(false);
    g->UpdateLinks();
    EXPECT_FALSE(Linked(a, b));
    EXPECT_TRUE(Linked(a, door));                      // made from A's side
    EXPECT_EQ(BoundaryAt(door, 2)->links.size(), 1u); // only Far's own
}

TEST(NavLinkMakingTest, TheLowerEndOfStairsTakesOverAJoinFromAFloor) {
    for (bool stairsFaceViewer : {false, true}) {
        eng::World::Reset();
        // O's top edge at (0, 0); a floor F above it joins first (nearest), then stairs S.
        NavBrushComponent* f = MakeBrush("F", Vector3(0, 0.5f, 0.5f), {{0, -0.5f, 0}});
        NavBrushComponent* s = MakeBrush("S", Vector3(0, 0.5f, 1.0f), {{0, -0.5f, 0}});
        NavBrushComponent* o = MakeBrush("O", Vector3(0, -0.5f, 2.0f), {{0, 0.5f, 0}});
        s->type = NavBrushComponent::Type::Stairs;
        if (stairsFaceViewer) s->normal = Vector3(0, 0, -1);
        auto g = MakeGraph({f, s, o});
        Rescan2(*g);
        if (stairsFaceViewer) {
            // Stairs facing the viewer leave the floor's join alone.
            EXPECT_TRUE(Linked(f, o));
        } else {
            EXPECT_TRUE(Linked(s, o));
            EXPECT_FALSE(Linked(f, o));
            EXPECT_EQ(FlagsBetween(s, o), 17);
        }
    }
}

TEST(NavLinkMakingTest, ABoundaryJoinedToAViewerFacingTileMuchNearerRefusesAFarJoin) {
    for (bool nearFacesViewer : {true, false}) {
        eng::World::Reset();
        NavBrushComponent* p = MakeTile("P", Vector3(1, 0, 0));  // nearest
        NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 1));
        NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 2));  // far: its left edge meets A's right edge too
        if (!nearFacesViewer) p->normal = Vector3(0, 0, 1);
        auto g = MakeGraph({p, a, b});
        Rescan2(*g);
        EXPECT_TRUE(Linked(p, a));
        EXPECT_EQ(Linked(a, b), !nearFacesViewer);
    }
}

TEST(NavLinkMakingTest, AFullLinkPoolIsReportedAndTheRescanGoesOn) {
    LogCapture log;
    // Two brushes with twenty permanent pairs: forty links for a pool of sixteen.
    std::vector<Vector3> offsets;
    for (int i = 0; i < 20; ++i) offsets.push_back(Vector3(0.1f * static_cast<float>(i), 0, 0));
    NavBrushComponent* a = MakeBrush("A", Vector3(0, 0, 0), offsets);
    NavBrushComponent* b = MakeBrush("B", Vector3(50, 0, 1), offsets);
    for (int i = 0; i < 20; ++i) BoundaryAt(a, i)->ConnectTo(BoundaryAt(b, i), true);
    auto g = MakeGraph({a, b});
    Rescan2(*g);
    g->UpdateLinks();
    EXPECT_EQ(g->linkPoolSize(), 16);
    EXPECT_EQ(g->staticLinkCount() + g->dynamicLinkCount(), 16);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u); // once in each rescan that makes dynamic links
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Navigation link pool is full"));
    EXPECT_EQ(LinkCount(a) + LinkCount(b), 32);
}

TEST(NavLinkMakingTest, AStaticLinkMadeWhileDynamicLinksExistIsReportedAndBothLinksHold) {
    LogCapture log;
    NavBrushComponent* s1 = MakeTile("S1", Vector3(0, 0, 0));
    NavBrushComponent* s2 = MakeTile("S2", Vector3(10, 0, 1));
    NavBrushComponent* s3 = MakeTile("S3", Vector3(11, 0, 2));
    NavBrushComponent* d = MakeTile("D", Vector3(30, 0, 5));
    s1->isStatic = s2->isStatic = s3->isStatic = true;
    // The first static brush makes a dynamic permanent link before S2 and S3 join.
    BoundaryAt(s1, 0)->ConnectTo(BoundaryAt(d, 1), true);
    auto g = MakeGraph({s1, s2, s3, d});
    g->UpdateLinks();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to make static link for S2.0 and S3.1"));
    EXPECT_EQ(g->staticLinkCount(), 1);
    EXPECT_EQ(g->dynamicLinkCount(), 1);
    EXPECT_TRUE(g->linkSlot(0).isStatic);
    ASSERT_TRUE(Linked(s2, s3));
    EXPECT_TRUE(LinkBetween(s2, s3)->isStatic);
    ASSERT_TRUE(Linked(s1, d));
    EXPECT_FALSE(LinkBetween(s1, d)->isStatic);
    EXPECT_EQ(LinkBetween(s1, d), &g->linkSlot(1));
    // The next rescans keep the static link and remake the dynamic ones.
    g->UpdateLinks();
    g->UpdateLinks();
    EXPECT_TRUE(Linked(s2, s3));
    EXPECT_TRUE(Linked(s1, d));
    EXPECT_EQ(BoundaryAt(s1, 0)->links.size(), 2u); // from each side of the pair
}

TEST(NavLinkMakingTest, APermanentConnectionToABoundaryWithoutABrushIsReported) {
    LogCapture log;
    NavBrushComponent* a = MakeTile("A", Vector3(0.0f));
    auto* loose = eng::GameObject::Create("Loose")->AddComponent<NavBoundaryComponent>();
    BoundaryAt(a, 0)->permanentConnection = loose;
    auto g = MakeGraph({a});
    Rescan2(*g);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "permanent connection has no NavBrushComponent"));
    EXPECT_EQ(LinkCount(a), 0);
}

TEST(NavLinkMakingTest, ABrushAtAPositionThatIsNotANumberIsReportedAndLeftOut) {
    LogCapture log;
    NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 0));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 1));
    NavBrushComponent* broken = MakeTile("Broken", Vector3(std::nanf(""), 0, 0.5f));
    NavBrushComponent* huge = MakeTile("Huge", Vector3(0.5f, 3e38f, 0.5f));
    huge->transform()->SetLocalScale(Vector3(1, 1e38f, 1)); // boundaries out at infinity
    auto g = MakeGraph({a, broken, b, huge});
    Rescan2(*g);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a finite number"));
    EXPECT_TRUE(Linked(a, b));
    EXPECT_EQ(LinkCount(broken), 0);
    EXPECT_EQ(LinkCount(huge), 0);
    EXPECT_EQ(LinkCount(a), 1);
    // It can still be searched past and picked around without harm.
    NavAStar search;
    search.AddNodesForBrushes(g->allBrushes());
    search.UpdateConnectivity();
    search.StartQuery(a, broken, kPlayerReachMask);
    EXPECT_TRUE(search.AdvanceQuery(1000));
    EXPECT_EQ(search.route(), nullptr);
    EXPECT_EQ(g->FindTopBrushBelowPanPoint(Vector3(0, 0, -1), false, 0), a);
}

TEST(NavLinkMakingTest, DestroyedBrushesAndBoundariesLeaveNoDanglingLinks) {
    NavBrushComponent* a = MakeTile("A", Vector3(0, 0, 0));
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 1));
    NavBrushComponent* c = MakeTile("C", Vector3(-1, 0, 1));
    auto g = MakeGraph({a, b, c});
    Rescan2(*g);
    ASSERT_TRUE(Linked(a, b));
    eng::DestroyImmediate(b->gameObject());
    EXPECT_EQ(BoundaryAt(a, 0)->links[0]->GetOtherBoundary(BoundaryAt(a, 0)), nullptr);
    g->UpdateLinks();
    EXPECT_EQ(BoundaryAt(a, 0)->links.size(), 0u);
    EXPECT_TRUE(Linked(a, c));
    g.reset(); // the graph goes before the brushes: no list keeps its links
    EXPECT_EQ(LinkCount(a), 0);
    EXPECT_EQ(LinkCount(c), 0);
}

} // namespace
