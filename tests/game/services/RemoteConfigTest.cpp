// The cross-promotion flags: waiting for the services, signing in (also
// after being offline), the fetch and the parse of the remote value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/services/CorvaneServiceInitialiser.h"
#include "game/services/RemoteConfigLoader.h"
#include "game/services/ScriptedOnlineServices.h"

namespace {

// Checks how the cross-promotion flags are parsed and how the loader comes by them. The loader
// waits for a services initialiser to appear and finish, waits for a connection, signs the player
// in unless that is already done, and then fetches one key. The answer arrives through an event
// and fills the record, which exists with both flags false before that. The scripted services let
// a test hold or fail each step, and frames move the loader on from one to the next.
TEST(CrossPromoParseTest, FlagsComeOnlyFromBooleanMembersAndNothingThrows) {
    struct Case {
        const char* json;
        bool otherGame, veskin;
    };
    // A member of the wrong type is skipped while its neighbour is still read. Text that is cut
    // short gives nothing, even though its first member was complete, because the whole text has
    // to parse before a flag is taken.
    const Case cases[] = {
        {R"({"isOtherGameLive":true})", true, false},
        {R"({"isOtherGameLive":true,"isVeskinLive":true})", true, true},
        {R"({"isVeskinLive":true,"unknown":3})", false, true},
        {R"({"isOtherGameLive":"yes","isVeskinLive":true})", false, true}, // a text is not a flag
        {R"({"isOtherGameLive":1})", false, false},
        {R"({"isOtherGameLive":true)", false, false}, // cut short
        {"[true, true]", false, false},
        {"null", false, false},
        {"not json at all", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CrossPromoRemoteConfig config;
        EXPECT_NO_THROW(config.OverwriteFromJson(c.json));
        EXPECT_EQ(config, (CrossPromoRemoteConfig{c.otherGame, c.veskin}));
    }
}

TEST(CrossPromoParseTest, BadTextIsLoggedAsAnError) {
    eng::LogCapture log;
    CrossPromoRemoteConfig config;
    config.OverwriteFromJson("{oops");
    // Exactly one error is expected, so a single bad text can't fill the log.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        services = std::make_shared<ScriptedOnlineServices>();
        services->values["CrossPromotion"] = R"({"isOtherGameLive":true,"isVeskinLive":false})";
        OnlineServices::Set(services);
        // The loader holds back its sign-in while offline, so the connection is set before any
        // frame runs.
        eng::Application::SetInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        // Only the loader is made here. The initialiser is left to the tests, since its absence
        // and late arrival are cases of their own.
        loader = eng::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigLoader>();
    }
    void AddInitialiser() { eng::GameObject::Create("Services")->AddComponent<CorvaneServiceInitialiser>(); }
    static void Frames(int n, float dt = 1.0f / 60) { eng::World::Get().RunFrames(n, dt); }

    std::shared_ptr<ScriptedOnlineServices> services;
    RemoteConfigLoader* loader = nullptr;
};

TEST_F(RemoteConfigTest, NothingHappensBeforeTheInitialiserExists) {
    // Thirty frames give the loader ample time to go ahead on its own, and it still neither signs
    // in nor creates a record.
    Frames(30);
    EXPECT_FALSE(loader->CrossPromoServerData().has_value());
    EXPECT_FALSE(loader->IsInitialised());
    EXPECT_EQ(services->signInAttempts(), 0);
}

TEST_F(RemoteConfigTest, SignsInFetchesTheOneKeyAndKeepsTheFlags) {
    // These frames pass before the initialiser exists, so the loader is already waiting and has to
    // notice one that arrives late.
    Frames(2);
    AddInitialiser();
    Frames(2);
    EXPECT_TRUE(loader->IsInitialised());
    ASSERT_EQ(services->fetches().size(), 1u);
    EXPECT_EQ(services->fetches()[0].key, std::vector<std::string>{"CrossPromotion"});
    ASSERT_TRUE(loader->CrossPromoServerData().has_value());
    EXPECT_FALSE(loader->CrossPromoServerData()->isOtherGameLive); // fresh record until the answer

    // True means there was a fetch to answer. The record is filled only now, although the fetch
    // began frames earlier.
    ASSERT_TRUE(services->CompleteFetch(ConfigOrigin::Remote));
    EXPECT_EQ(*loader->CrossPromoServerData(), (CrossPromoRemoteConfig{true, false}));
    // The handler took itself off: a second answer changes nothing.
    services->values["CrossPromotion"] = R"({"isVeskinLive":true})";
    loader->FetchData();
    loader->FetchData(); // subscribed once, however often it fetches
    // The first answer removed the handler and the first new fetch added it again. The second
    // fetch must not add another, or one answer would be handled twice.
    EXPECT_EQ(services->fetchCompleted.count(), 1u);
}

TEST_F(RemoteConfigTest, AnAnswerFromTheDefaultsResetsTheFlags) {
    AddInitialiser();
    Frames(2);
    // A cached answer is parsed just like a remote one.
    services->CompleteFetch(ConfigOrigin::Cached);
    EXPECT_TRUE(loader->CrossPromoServerData()->isOtherGameLive);
    loader->FetchData();
    // The scripted value still says true for the first flag, so the cleared record shows that a
    // default answer resets the flags without using that text.
    services->CompleteFetch(ConfigOrigin::Default);
    EXPECT_EQ(*loader->CrossPromoServerData(), CrossPromoRemoteConfig{});
}

TEST_F(RemoteConfigTest, APlayerAlreadySignedInIsFetchedForAtOnce) {
    // Set before the initialiser exists, so the loader already sees a signed-in player when it
    // reaches that step and goes straight to the fetch.
    services->signedIn = true;
    AddInitialiser();
    Frames(2);
    EXPECT_EQ(services->signInAttempts(), 0);
    EXPECT_EQ(services->fetches().size(), 1u);
}

TEST_F(RemoteConfigTest, OfflineItRetriesEverySixtySecondsUntilTheConnectionReturns) {
    eng::Time::UseFrameClock(); // a minute offline passes in frames
    eng::Application::SetInternetReachability(eng::NetworkReachability::NotReachable);
    AddInitialiser();
    Frames(2);
    // 600 frames of 0.25 s are 150 seconds, enough for two retries, and neither may attempt a
    // sign-in without a connection.
    Frames(600, 0.25f); // 2.5 minutes offline
    EXPECT_EQ(services->signInAttempts(), 0);
    EXPECT_FALSE(loader->IsInitialised());
    // The record can be read here without a check because it is created before the wait for a
    // connection.
    EXPECT_FALSE(loader->CrossPromoServerData()->isOtherGameLive);

    eng::Application::SetInternetReachability(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    // 61 seconds is one more than the retry interval, so a retry falls inside this stretch
    // wherever the current wait began.
    Frames(61 * 4, 0.25f); // within a minute of the connection returning
    EXPECT_EQ(services->signInAttempts(), 1);
    EXPECT_TRUE(loader->IsInitialised());
    EXPECT_EQ(services->fetches().size(), 1u);
}

TEST_F(RemoteConfigTest, AFailedSignInLeavesItUninitialisedAndFetchesNothing) {
    services->signInError = "refused";
    eng::LogCapture log;
    AddInitialiser();
    Frames(3);
    EXPECT_EQ(services->signInAttempts(), 1);
    EXPECT_FALSE(loader->IsInitialised());
    // The fetch depends on the sign-in, so a refusal ends the run with one logged error and no
    // request.
    EXPECT_TRUE(services->fetches().empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

TEST_F(RemoteConfigTest, ASignInThatAnswersLaterIsWaitedFor) {
    // Holds back both answers, so the loader meets two separate waits: first for the services,
    // then for the sign-in.
    services->answerAtOnce = false;
    AddInitialiser();
    Frames(3);
    EXPECT_FALSE(loader->IsInitialised());
    services->FinishInitialisation();
    Frames(3);
    EXPECT_EQ(services->signInAttempts(), 1);
    // The sign-in has been sent but not answered, and that alone doesn't count as initialised.
    EXPECT_FALSE(loader->IsInitialised());
    services->FinishSignIns();
    Frames(1);
    EXPECT_TRUE(loader->IsInitialised());
}

} // namespace
