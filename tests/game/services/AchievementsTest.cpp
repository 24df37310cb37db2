// Achievements follow the completed levels; the games-service sign-in state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/services/AchievementManager.h"
#include "game/services/AchievementsService.h"
#include "game/services/GamePGSHandler.h"

namespace {

class ReportedIds : public AchievementsPlatformProvider {
public:
    // The id is recorded and the callback ignored, so nothing that depends on the outcome of a
    // report is exercised here.
    void Report(const std::string& id, std::function<void(bool)>) override { ids.push_back(id); }
    void ResetAll() override { ++resets; }
    std::vector<std::string> ids;
    int resets = 0;
};

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every level has an achievement named after it, but Spire's velmora id is empty.
        for (const auto& [name, value] : eng::EnumTable<LevelName>::Entries())
            definitions->_data.Set(name, AchievementData{.steam = "steam-" + name, .velmora = name == "Spire" ? "" : "v-" + name});
        // The query looks into completed each time it is called, so a test may fill the set after
        // SetUp. It captures the fixture itself and must not outlive it.
        AchievementManager::SetCompletionQuery([this](LevelName level) { return completed.count(level) > 0; });
    }
    // Drops the query that points into this fixture before the fixture is destroyed, so that a
    // later sync cannot call into a dead object.
    void TearDown() override { AchievementManager::SetCompletionQuery(nullptr); }

    // Definitions and back end are both given after the component exists. Tests that need a
    // service without them create the component directly instead.
    AchievementsService* AddService() {
        auto* service = eng::GameObject::Create("Achievements")->AddComponent<AchievementsService>();
        service->SetDefinitions(definitions);
        service->SetPlatform(reported);
        return service;
    }

    // Built before SetUp runs, which relies on it when filling in the entries.
    std::shared_ptr<AchievementsDefinitions> definitions = std::make_shared<AchievementsDefinitions>();
    std::shared_ptr<ReportedIds> reported = std::make_shared<ReportedIds>();
    std::set<LevelName> completed;
};

TEST_F(AchievementsTest, EveryCompletedLevelIsUnlockedInEnumOrder) {
    AddService();
    // Listed out of order on purpose, since the reports must follow the enum. None is not treated
    // specially: it has an entry in the definitions, so it is reported like any other level.
    completed = {LevelName::Windmill_blue, LevelName::Prelude, LevelName::Spire, LevelName::Zen, LevelName::None};
    AchievementManager::SyncAchievements();
    // Spire has no velmora id and reports nothing.
    EXPECT_EQ(reported->ids, (std::vector<std::string>{"v-None", "v-Prelude", "v-Zen", "v-Windmill_blue"}));
}

TEST_F(AchievementsTest, WithoutServiceBackEndOrRecordNothingIsReported) {
    completed = {LevelName::Keep};
    AchievementManager::SyncAchievements(); // no service: nothing, no error
    AchievementsService* service = AddService();
    // An empty name and a name without an entry are both ignored. The callback may be null here,
    // as no report is made.
    service->Unlock("", nullptr);
    service->Unlock("NotALevel", nullptr);
    EXPECT_TRUE(reported->ids.empty());
    // Takes the place of the recording back end, so neither the sync nor ResetAll can reach it any
    // more. Both must cope with having no back end.
    service->SetPlatform(AchievementsService::CreateProvider()); // this edition's: none
    AchievementManager::SyncAchievements();
    service->ResetAll();
    EXPECT_TRUE(reported->ids.empty());
    EXPECT_EQ(reported->resets, 0);
}

TEST_F(AchievementsTest, ASecondServiceRemovesItsOwnObject) {
    AchievementsService* first = AddService();
    auto* secondObject = eng::GameObject::Create("Achievements 2");
    secondObject->AddComponent<AchievementsService>();
    // The removal is checked after a frame has run. No pointer to the second component is kept,
    // because it is gone by then; the first service must still be the instance.
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(eng::GameObject::Find("Achievements 2"), nullptr);
    EXPECT_EQ(Service<AchievementsService>::Instance(), first);
}

TEST_F(AchievementsTest, DefinitionsLookUpByLevelName) {
    EXPECT_EQ(definitions->GetAchievementDataForLevel("Keep")->steam, "steam-Keep");
    // A missing entry gives null, not an empty record, and so do definitions that were never
    // filled. Callers have to check before reading an id.
    EXPECT_EQ(definitions->GetAchievementDataForLevel("Nowhere"), nullptr);
    EXPECT_EQ(AchievementsDefinitions{}.GetAchievementDataForLevel("Keep"), nullptr);
}

TEST(GamePGSHandlerTest, SimulateSignInSignsInAfterFiveSecondsAndStoresTheKey) {
    auto* handler = eng::GameObject::Create("GamePGSHandler")->AddComponent<GamePGSHandler>();
    EXPECT_EQ(GamePGSHandler::instance(), handler);
    int succeeded = 0;
    // The counter's address serves as the key of the subscription. The counter shows that the
    // event is raised once, not merely that the status changed.
    GamePGSHandler::pgsAuthenticationSucceededEvent.Add(&succeeded, [&] { ++succeeded; });
    // The wait happens inside a routine that advances with the frames, so the test controls how
    // much time passes.
    handler->StartRoutine(handler->SimulateSignIn());
    eng::World::Get().RunFrames(19, 0.25f); // 4.75 s
    EXPECT_EQ(GamePGSHandler::authenticationStatus(), GamePGSHandler::AuthenticationStatus::SignedOut);
    EXPECT_FALSE(eng::SettingsStore::HasKey("CloudAuthenticatedKey"));
    // Two more frames of 0.25 s bring the total from 4.75 s to 5.25 s, clearly past five seconds.
    // The test therefore does not depend on what happens at exactly 5 s.
    eng::World::Get().RunFrames(2, 0.25f);
    EXPECT_EQ(GamePGSHandler::authenticationStatus(), GamePGSHandler::AuthenticationStatus::SignedIn);
    EXPECT_EQ(eng::SettingsStore::GetInt("CloudAuthenticatedKey"), 1);
    EXPECT_EQ(succeeded, 1);
    // The handler switches itself off once the sign-in has succeeded.
    EXPECT_FALSE(handler->isEnabled());
}

TEST(GamePGSHandlerTest, StatusMoves) {
    using S = GamePGSHandler::AuthenticationStatus;
    auto* handler = eng::GameObject::Create("GamePGSHandler")->AddComponent<GamePGSHandler>();
    int failed = 0, signedOut = 0;
    GamePGSHandler::pgsAuthenticationFailedEvent.Add(&failed, [&] { ++failed; });
    GamePGSHandler::pgsUserSignedOutEvent.Add(&signedOut, [&] { ++signedOut; });

    handler->AutoSignIn();
    EXPECT_EQ(GamePGSHandler::authenticationStatus(), S::Pending);
    GamePGSHandler::authenticationFailed();
    EXPECT_EQ(GamePGSHandler::authenticationStatus(), S::SignedOut);
    GamePGSHandler::authenticationSucceeded();
    handler->AutoSignIn(); // signed in stays signed in
    EXPECT_EQ(GamePGSHandler::authenticationStatus(), S::SignedIn);
    // Unlike AutoSignIn, a manual request starts over even when already signed in, so the status
    // goes back to Pending.
    handler->StartManualAuthentication();
    EXPECT_EQ(GamePGSHandler::authenticationStatus(), S::Pending);
    GamePGSHandler::userSignedOutEvent();
    EXPECT_EQ(GamePGSHandler::authenticationStatus(), S::SignedOut);
    // The default of -1 separates a stored 0 from a key that was never written: signing out must
    // write the 0.
    EXPECT_EQ(eng::SettingsStore::GetInt("CloudAuthenticatedKey", -1), 0);
    // A failure and a sign-out both end in SignedOut but raise different events. Each counter
    // stands at 1, so neither event was raised for the other.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(signedOut, 1);
}

} // namespace
