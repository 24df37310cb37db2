/*
 * Exercises the two subscription services through their public calls and checks when and in what
 * order the answers come back. No callback or listener runs inside the call that causes it: the
 * local service delivers in the next world frame, the scripted one in its own Update. The tests
 * therefore collect what arrives in a vector and compare it around that step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/LocalSubscriptionService.h"
#include "engine/platform/ScriptedSubscriptionService.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"

using namespace eng;

namespace {

TEST(SubscriptionService, AnswersAndEventsArriveInTheFrameAfterTheCallInOrder) {
    auto local = std::make_shared<LocalSubscriptionService>(SubscriptionProfile{"p1", "P1", "en-US", ""});
    SubscriptionService::Set(local);
    std::vector<std::string> seen;
    SubscriptionListener listener;
    listener.playerAccessChanged = [&](const PlayerAccessEvent& e) {
        seen.push_back("switch " + e.previousPlayerId + ">" + e.currentPlayerId);
    };
    const auto id = local->AddListener(listener);
    local->RequestPlayerAccess([&](AccessResult r) { seen.push_back("access " + r.playerId); });
    // The access request came first, so its answer still carries p1 and is delivered ahead of the
    // switch event.
    local->SwitchPlayer({"p2", "P2", "fr", ""});
    EXPECT_TRUE(seen.empty());
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"access p1", "switch p1>p2"}));
    EXPECT_EQ(local->CurrentProfile()->profile->playerId, "p2");

    local->RemoveListener(id);
    local->SwitchPlayer({"p3", "P3", "fr", ""});
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SubscriptionService, LocalTelemetryIsOneJsonObjectALineInTheGivenFile) {
    const auto file = Folders::PersistentDataPath() / "telemetry.jsonl";
    LocalSubscriptionService local({"p1", "P1", "en-US", ""}, file);
    local.LogTelemetry({TelemetryKind::NewGameStart, 0, "", "", ""});
    local.LogTelemetry({TelemetryKind::ProgressCheckpointComplete, 19, "Windmill_blue_Completed", "LEVEL", ""});
    // The checkpoint line keeps its empty description, so an empty string alone does not drop a
    // field.
    EXPECT_EQ(*Files::ReadAll(file),
              "{\"event\":\"newGameStart\"}\n"
              "{\"event\":\"progressCheckpointComplete\",\"number\":19.0,\"name\":\"Windmill_blue_Completed\","
              "\"type\":\"LEVEL\",\"description\":\"\"}\n");
}

TEST(SubscriptionService, ScriptedAccessFailsInOrderThenGrantsAndHeldRequestsWaitForRelease) {
    ScriptedSubscriptionService sdk;
    sdk.profile = SubscriptionProfile{"p1", "", "", ""};
    std::vector<int> codes;
    // A granted request is recorded as 0, so -3 followed by 0 reads as one failure and then one
    // grant.
    auto keep = [&](AccessResult r) { codes.push_back(r.error ? r.error->code : 0); };
    sdk.FailNextAccess(-3);
    sdk.RequestPlayerAccess(keep);
    sdk.RequestPlayerAccess(keep);
    // Set after two requests were made: the next Update answers those two, while the third waits
    // for ReleaseAccess and one more Update.
    sdk.holdAccess = true;
    sdk.RequestPlayerAccess(keep);
    sdk.Update();
    EXPECT_EQ(codes, (std::vector<int>{-3, 0}));
    sdk.ReleaseAccess();
    sdk.Update();
    EXPECT_EQ(codes, (std::vector<int>{-3, 0, 0}));
    EXPECT_EQ(sdk.accessRequests(), 3u);
}

} // namespace
