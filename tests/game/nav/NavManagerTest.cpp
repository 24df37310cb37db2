// The navigation service: the reconfiguration count, route requests served
// one step a frame, plans restarted after a rescan, the heroine's reachable
// set, picking, the connection test, zones, chunks and its level-data faults.
#include <gtest/gtest.h>

#include "NavTestKit.h"
#include "engine/scene/Reflect.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/nav/NavChunk.h"
#include "game/nav/NavRequest.h"
#include "game/nav/NavUtils.h"

using namespace navtest;
using eng::GameObject;
using eng::LogCapture;
using eng::LogLevel;
using eng::Vector3;
using Status = NavRequest::RequestStatus;

namespace {

// A row of tiles T0, T1, ... at x = 0, 1, ... and the heroine standing on T0.
struct Row {
    NavManager* nav = nullptr;
    std::vector<NavBrushComponent*> tiles;
    GameObject* player = nullptr;
    TestWalker* heroine = nullptr;

    explicit Row(int n, bool started = true) {
        nav = MakeNavManager();
        for (int i = 0; i < n; ++i) tiles.push_back(MakeTile(Cat("T", i), Vector3(static_cast<float>(i), 0, 0)));
        player = GameObject::Create("Player");
        heroine = player->AddComponent<TestWalker>();
        heroine->standingOn = tiles[0];
        nav->playerProvider = [p = player] { return p; };
        if (started) Frames(); // starts (Init: static links), then the first update (dynamic links)
    }
    std::shared_ptr<NavRequest> Request(int from, int to) {
        auto r = std::make_shared<NavRequest>();
        r->Init(tiles[static_cast<std::size_t>(from)], tiles[static_cast<std::size_t>(to)], kPlayerReachMask);
        return r;
    }
};

std::vector<std::string> RouteNames(const NavRequest& r) {
    std::vector<std::string> out;
    for (auto& b : r.route) out.push_back(b->objectName());
    return out;
}

TEST(NavManagerTest, InitBuildsTheGraphPlacesTheWalkersAndTheFirstUpdateMakesTheDynamicLinks) {
    Row row(3, false);
    row.tiles[0]->isStatic = row.tiles[1]->isStatic = true;
    EXPECT_FALSE(Linked(row.tiles[0], row.tiles[1]));
    Frames();
    EXPECT_TRUE(row.nav->initialised());
    EXPECT_TRUE(Linked(row.tiles[0], row.tiles[1]));
    EXPECT_TRUE(Linked(row.tiles[1], row.tiles[2]));
    EXPECT_EQ(row.heroine->initNavCalls, 1);
    EXPECT_EQ(row.heroine->linksWhenPlaced, 1); // placed once the static links existed
    row.nav->Init();
    EXPECT_EQ(row.heroine->initNavCalls, 1);
    EXPECT_EQ(row.nav->graph().allBrushes().size(), 3u);
}

TEST(NavManagerTest, OneEndClosesEveryBeginAndTheNextUpdateRescans) {
    Row row(3);
    // Two pieces start moving; the first comes to rest while the second still moves.
    row.nav->NotifyReconfigurationBegan(row.tiles[2]->gameObject());
    row.nav->NotifyReconfigurationBegan(row.tiles[1]->gameObject());
    EXPECT_EQ(row.nav->ReconfigurationCount(), 2);
    row.tiles[2]->transform()->SetLocalPosition(Vector3(2, 5, 0));
    Frames(2);
    EXPECT_TRUE(Linked(row.tiles[1], row.tiles[2])); // no rescan while pieces move
    row.nav->NotifyReconfigurationEnded();
    EXPECT_EQ(row.nav->ReconfigurationCount(), 0);
    Frames();
    EXPECT_FALSE(Linked(row.tiles[1], row.tiles[2]));
    // An end without a begin still asks for a rescan.
    row.tiles[2]->transform()->SetLocalPosition(Vector3(2, 0, 0));
    Frames();
    EXPECT_FALSE(Linked(row.tiles[1], row.tiles[2]));
    row.nav->NotifyReconfigurationEnded();
    Frames();
    EXPECT_TRUE(Linked(row.tiles[1], row.tiles[2]));
}

TEST(NavManagerTest, ARequestStartsAtOneUpdateAndCompletesAtTheNext) {
    Row row(4);
    auto r = row.Request(0, 3);
    row.nav->AddRequest(r);
    EXPECT_EQ(r->status, Status::Pending);
    Frames();
    EXPECT_EQ(r->status, Status::Processing);
    EXPECT_TRUE(r->route.empty());
    Frames();
    EXPECT_EQ(r->status, Status::Complete);
    EXPECT_EQ(RouteNames(*r), (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
    EXPECT_EQ(r->ToString(), "NavRequest {T0, T1, T2, T3}");
    // Only the first unfinished request is served: two requests take four frames.
    auto a = row.Request(3, 0), b = row.Request(1, 2);
    row.nav->AddRequest(a);
    row.nav->AddRequest(b);
    Frames(2);
    EXPECT_EQ(a->status, Status::Complete);
    EXPECT_EQ(b->status, Status::Pending);
    Frames(2);
    EXPECT_EQ(RouteNames(*b), (std::vector<std::string>{"T1", "T2"}));
}

TEST(NavManagerTest, APlanInProgressIsRestartedOnTheNewLinksWhenAMoveEnds) {
    Row row(4);
    row.nav->NotifyReconfigurationBegan();
    row.tiles[2]->transform()->SetLocalPosition(Vector3(2, 5, 0)); // breaks the row, on the next rescan
    auto r = row.Request(0, 3);
    row.nav->AddRequest(r);
    Frames();
    EXPECT_EQ(r->status, Status::Processing); // planned on the old links
    row.nav->NotifyReconfigurationEnded();
    Frames(); // rescan, the plan back to pending and started again
    EXPECT_EQ(r->status, Status::Processing);
    Frames();
    EXPECT_EQ(r->status, Status::Complete);
    EXPECT_TRUE(r->route.empty()); // no way any more
    // Requests queued during a move are answered on the old links.
    row.nav->NotifyReconfigurationBegan();
    row.tiles[2]->transform()->SetLocalPosition(Vector3(2, 0, 0));
    auto old = row.Request(0, 3);
    row.nav->AddRequest(old);
    Frames(2);
    EXPECT_EQ(old->status, Status::Complete);
    EXPECT_TRUE(old->route.empty());
}

TEST(NavManagerTest, ARequestThatCanNeverBePlannedIsAnsweredAndDoesNotHoldUpTheQueue) {
    Row row(3);
    LogCapture log;
    auto broken = std::make_shared<NavRequest>();
    broken->Init(row.tiles[0], nullptr, kPlayerReachMask);
    NavBrushComponent* outside = MakeTile("Outside", Vector3(0, 9, 0)); // not part of the graph
    auto alsoBroken = std::make_shared<NavRequest>();
    alsoBroken->Init(outside, row.tiles[1], kPlayerReachMask);
    auto good = row.Request(0, 2);
    row.nav->AddRequest(broken);
    row.nav->AddRequest(alsoBroken);
    row.nav->AddRequest(good);
    Frames(2);
    EXPECT_EQ(broken->status, Status::Complete);
    EXPECT_EQ(alsoBroken->status, Status::Complete);
    EXPECT_TRUE(broken->route.empty());
    EXPECT_TRUE(broken->cannotStart);
    EXPECT_TRUE(alsoBroken->cannotStart);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "answered with no route"));
    Frames(2);
    EXPECT_EQ(good->status, Status::Complete);
    EXPECT_EQ(good->route.size(), 3u);
    EXPECT_FALSE(good->cannotStart);
    // Made anew from graph brushes, the same request object starts again.
    broken->Init(row.tiles[0], row.tiles[1], kPlayerReachMask);
    EXPECT_FALSE(broken->cannotStart);
    row.nav->AddRequest(broken);
    Frames(2);
    EXPECT_EQ(broken->route.size(), 2u);
    EXPECT_FALSE(broken->cannotStart);
}

TEST(NavManagerTest, RemovingRequests) {
    Row row(3);
    auto r = row.Request(0, 2);
    row.nav->AddRequest(r);
    row.nav->AddRequest(r);
    row.nav->RemoveRequest(r.get());
    EXPECT_EQ(row.nav->navRequests().size(), 1u); // the second entry stays
    EXPECT_EQ(r->status, Status::Pending);
    Frames();
    EXPECT_EQ(r->status, Status::Processing);
    row.nav->RemoveRequest(r.get());
    EXPECT_EQ(r->status, Status::Complete);
    EXPECT_FALSE(row.nav->aStar().isSearching());
    EXPECT_TRUE(row.nav->navRequests().empty());
    // Reset of a plan in progress: pending again.
    row.nav->AddRequest(r);
    r->status = Status::Pending;
    Frames();
    row.nav->ResetRoutePlan(r.get());
    EXPECT_EQ(r->status, Status::Pending);
    EXPECT_FALSE(row.nav->aStar().isSearching());
}

TEST(NavManagerTest, TheHeroinesReachableSetStopsAtDoorsAndWalls) {
    Row row(5, false);
    NavBrushComponent* far = MakeTile("Far", Vector3(20, 0, 0));
    BoundaryAt(row.tiles[2], 2)->ConnectTo(BoundaryAt(far, 3), true); // T2 is a door to Far
    Frames();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(row.tiles[static_cast<std::size_t>(i)]->isAccessibleByPlayer()) << i;
    EXPECT_FALSE(row.tiles[3]->isAccessibleByPlayer()); // behind the door
    EXPECT_FALSE(far->isAccessibleByPlayer());
    // A wall join stops her too.
    row.heroine->standingOn = row.tiles[3];
    row.nav->UpdatePlayerAccessibility(row.tiles[3]);
    EXPECT_TRUE(row.tiles[4]->isAccessibleByPlayer());
    EXPECT_TRUE(row.tiles[2]->isAccessibleByPlayer());
    EXPECT_FALSE(row.tiles[0]->isAccessibleByPlayer());
    LinkBetween(row.tiles[3], row.tiles[4])->flags = ToFlags(NavAccessCombination::Walls);
    row.nav->UpdatePlayerAccessibility(row.tiles[3]);
    EXPECT_FALSE(row.tiles[4]->isAccessibleByPlayer());
    // No brush: nothing changes.
    row.nav->UpdatePlayerAccessibility(nullptr);
    EXPECT_TRUE(row.tiles[3]->isAccessibleByPlayer());
}

TEST(NavManagerTest, ADirectRescanDuringAPlanRestartsThePlanAndStillMarksTheReachableSet) {
    Row row(3);
    auto r = row.Request(0, 2);
    row.nav->AddRequest(r);
    Frames();
    ASSERT_EQ(r->status, Status::Processing);
    LogCapture log;
    row.nav->ScanAllConnections();
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Illegal point to do flood fill"));
    EXPECT_TRUE(row.tiles[2]->isAccessibleByPlayer());
    EXPECT_EQ(r->status, Status::Pending);
    Frames(2);
    EXPECT_EQ(r->route.size(), 3u);
}

TEST(NavManagerTest, AHeroineOnABrushOutsideTheGraphKeepsHerReachableSet) {
    Row row(3);
    LogCapture log;
    NavBrushComponent* outside = MakeTile("Outside", Vector3(0, 9, 0));
    row.nav->UpdatePlayerAccessibility(outside);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not part of the navigation graph"));
    EXPECT_TRUE(row.tiles[1]->isAccessibleByPlayer());
}

TEST(NavManagerTest, TheConnectionTestChecksTheLinksEndsWhereTheyAreNow) {
    Row row(2);
    NavBrushComponent* a = row.tiles[0];
    NavBrushComponent* b = row.tiles[1];
    EXPECT_TRUE(row.nav->TestNavBrushesAreStillConnected(a, b));
    b->transform()->SetLocalPosition(Vector3(1.3f, 0, 0));
    EXPECT_TRUE(row.nav->TestNavBrushesAreStillConnected(a, b));
    b->transform()->SetLocalPosition(Vector3(1.32f, 0, 0));
    EXPECT_FALSE(row.nav->TestNavBrushesAreStillConnected(a, b));
    EXPECT_TRUE(row.nav->TestNavBrushesAreStillConnected(a, b, 0.5f));
    b->transform()->SetLocalPosition(Vector3(1, 0, 0));
    LinkBetween(a, b)->flags = NavAccessFlags::Player; // closed by a blocker volume
    EXPECT_FALSE(row.nav->TestNavBrushesAreStillConnected(a, b));
    LinkBetween(a, b)->flags = ToFlags(NavAccessCombination::Floors);
    b->discarded = true;
    EXPECT_FALSE(row.nav->TestNavBrushesAreStillConnected(a, b));
    EXPECT_FALSE(row.nav->TestNavBrushesAreStillConnected(a, nullptr));
}

TEST(NavManagerTest, PickingRefusesABrushThatMovedSinceTheLastRescan) {
    FakeSceneRoot root; // picking checks movement only in a level scene
    Row row(3);
    NavBrushComponent* t1 = row.tiles[1];
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(1, 0, 0), true), t1);
    t1->transform()->SetLocalPosition(Vector3(1, 0, 0.9f));
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(1, 0, 0), true), t1);
    t1->transform()->SetLocalPosition(Vector3(1, 0, 1.2f));
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(1, 0, 0), true), nullptr);
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(1, 0, 0), false), t1);
}

TEST(NavManagerTest, PickingPrefersReachableThenNearerTilesAndHonoursTheMargin) {
    Row row(1);
    NavBrushComponent* t0 = row.tiles[0];
    // The tile's rectangle grown by the margin, half open: its lower-left
    // corner picks it, its right and upper edges do not.
    const float extra = 0.25f;
    row.nav->extraNavTouchArea = extra;
    const eng::Rect r = t0->panSpaceBoundingRect();
    const float x0 = r.xMin() - extra, y0 = r.yMin() - extra;
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(x0, y0, 0), true), t0);
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(x0 + r.width + 2 * extra, 0, 0), true), nullptr);
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(0, y0 + r.height + 2 * extra, 0), true), nullptr);
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(x0 - 0.01f, 0, 0), true), nullptr);
    // A brush nearer the viewer than the point is not picked.
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(0, 0, 1.0f), true), nullptr);
    // Not touchable; facing away.
    t0->touchable = false;
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(0, 0, 0), true), nullptr);
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(0, 0, 0), false), t0);
    t0->touchable = true;
    t0->normal = Vector3(0, 0, 1);
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(0, 0, 0), true), nullptr);
    t0->touchableWhenFacingAway = true;
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(0, 0, 0), true), t0);
}

TEST(NavManagerTest, PickingBetweenOverlappingTiles) {
    // Two overlapping tiles at different depths, neither joined to the other.
    Row row(1, false);
    NavBrushComponent* nearTile = MakeTile("Near", Vector3(0.3f, 5, 1));
    NavBrushComponent* farTile = MakeTile("Far", Vector3(0.35f, 5, 3));
    Frames();
    // Both unreachable: within 0.1 of each other on screen the nearer wins.
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(-0.2f, 5, 0), true), nearTile);
    // Clearly nearer on screen wins regardless of depth.
    farTile->transform()->SetLocalPosition(Vector3(-0.1f, 5, 3));
    row.nav->ScanAllConnections();
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(-0.2f, 5, 0), true), farTile);
    // A reachable tile beats a better unreachable one.
    row.heroine->standingOn = nearTile;
    row.nav->ScanAllConnections();
    EXPECT_TRUE(nearTile->isAccessibleByPlayer());
    EXPECT_EQ(row.nav->FindNavBrushBelowPanPoint(Vector3(-0.2f, 5, 0), true), nearTile);
}

TEST(NavManagerTest, ZoneRestrictionsAndChunks) {
    Row row(2);
    RestrictiveNavZone z;
    z.zone = 1;
    z.accessors = NavAccessFlags::Totem | NavAccessFlags::Crow;
    row.nav->zoneRestrictions.push_back(z);
    row.tiles[1]->zone = 1;
    EXPECT_TRUE(row.nav->IsNavRestricted(NavAccessFlags::Totem, row.tiles[1]));
    EXPECT_FALSE(row.nav->IsNavRestricted(NavAccessFlags::Player, row.tiles[1]));
    EXPECT_FALSE(row.nav->IsNavRestricted(NavAccessFlags::Totem, row.tiles[0]));

    GameObject* c1 = GameObject::Create("C1");
    GameObject* c2 = GameObject::Create("C2");
    c1->AddComponent<NavChunk>();
    NavChunk* chunk2 = c2->AddComponent<NavChunk>();
    NavBrushComponent* inOne = MakeTile("In1", Vector3(0, 9, 0), c1->transform());
    NavBrushComponent* inTwo = MakeTile("In2", Vector3(0, 9, 0), c2->transform());
    inTwo->gameObject()->SetActive(false); // stamped too
    row.nav->BakeNav();
    EXPECT_EQ(inOne->chunkIndex, 1);
    EXPECT_EQ(inTwo->chunkIndex, 2);
    EXPECT_EQ(chunk2->index, 2);
    EXPECT_EQ(row.tiles[0]->chunkIndex, 0);
}

TEST(NavManagerTest, NavUtilsChangesTheBrushesBelowIt) {
    GameObject* group = GameObject::Create("Group");
    NavUtils* utils = group->AddComponent<NavUtils>();
    NavBrushComponent* a = MakeTile("A", Vector3(0.0f), group->transform());
    NavBrushComponent* b = MakeTile("B", Vector3(1, 0, 0), group->transform());
    BoundaryAt(a, 0)->zone = 3;
    utils->newZone = 5;
    const eng::TypeInfo* type = eng::TypeRegistry::Find("NavUtils");
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->FindTarget("DoSetZone")->invoke(utils).has_value());
    EXPECT_EQ(a->zone, 5);
    EXPECT_EQ(b->zone, 5);
    EXPECT_EQ(BoundaryAt(a, 0)->zone, 3); // boundaries keep theirs
    type->FindTarget("DoDisableNav")->invoke(utils);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // Enabling finds the brushes the disable took away.
    type->FindTarget("DoEnableNav")->invoke(utils);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST(NavManagerTest, BrushesThatStartFirstBuildTheGraphThroughTheService) {
    NavManager* nav = MakeNavManager();
    NavBrushComponent* a = MakeTile("A", Vector3(0.0f));
    // The brush is created before the service in file order: its start builds the graph.
    a->Start();
    EXPECT_TRUE(nav->initialised());
    EXPECT_TRUE(a->boundariesBuilt());
    EXPECT_EQ(a->navIndicatorPosition.get(), a->transform());
    // Without any service a brush reports it.
    eng::World::Reset();
    LogCapture log;
    NavBrushComponent* lonely = MakeTile("Lonely", Vector3(0.0f));
    lonely->Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without a NavManager"));
}

TEST(NavManagerTest, TheSceneRootsPanSpaceDecidesWhatLooksJoined) {
    // Pan space turned a quarter about the vertical: tiles that meet on
    // screen lie apart in world x.
    GameObject* panObject = GameObject::Create("PanSpace");
    panObject->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    FakeSceneRoot root;
    root.panSpace = panObject->transform();
    NavManager* nav = MakeNavManager();
    root.nav = nav;
    EXPECT_EQ(NavManager::ForScene(), nav);
    auto place = [&](const char* name, Vector3 pan) {
        NavBrushComponent* b = MakeTile(name, panObject->transform()->TransformPoint(pan));
        b->transform()->SetRotation(panObject->transform()->rotation());
        return b;
    };
    NavBrushComponent* a = place("A", Vector3(0, 0, 0));
    NavBrushComponent* b = place("B", Vector3(1, 0, 4));
    Frames();
    EXPECT_TRUE(Linked(a, b));
    EXPECT_NEAR(b->panSpacePos().z, 4.0f, 1e-4f);
    EXPECT_GT(std::fabs(a->transform()->position().x - b->transform()->position().x), 3.0f);
}

} // namespace
