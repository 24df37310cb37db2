// The subscription edition's account over the scripted service: sign-in,
// requests that are pending, refused or answered twice, and the access events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/velmora/VelmoraAccountSystem.h"
#include "tests/game/velmora/VelmoraRig.h"

namespace {

using namespace CorvaneCommon::Cloud;
using namespace CorvaneCommon::Cloud::VelmoraGames;

// Signs players in through the cloud service over a scripted subscription service whose answers
// arrive only when its Update runs. Each test builds the service with Start, asks with
// Authenticate and then calls Update, so the state between request and answer can be checked.
// Answers collect in reports_ and account changes in changes_, and their counts show what was
// dropped or repeated.
struct Report {
    ResultCode code;
    std::string accountId;
    std::string message;
};

class VelmoraAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first value is the player id and the last the legacy id; they differ so that a test
        // can tell which one became the account.
        sdk_ = UseScriptedService({"player-a", "A", "en-US", "legacy-a"});
    }
    // Kept apart from SetUp so that a test can still alter the profile or choose the legacy id
    // before signing in.
    void Start(bool useLegacyId = false) {
        service_ = MakeVelmoraCloud(std::make_shared<eng::ScriptedBlobStore>(), useLegacyId);
        service_->OnAccountChanged().Add(this, [this](const std::string& previous, const std::string& current) {
            // An empty previous account leaves nothing before the sign, so a sign-in from no
            // account reads ">player-a".
            changes_.push_back(previous + ">" + current);
        });
    }
    // Every delegate made here appends to the same list, so two requests answered once leave one
    // report.
    AuthenticationResponseDelegate Keep() {
        return [this](ResultCode code, const AuthenticationResponseData& r) {
            reports_.push_back({code, r.accountId, r.errorMessage});
        };
    }
    // Needs Start to have run, since service_ is null until then.
    VelmoraAccountSystem& account() { return *dynamic_cast<VelmoraAccountSystem*>(service_->GetAccountSystem()); }

    std::shared_ptr<eng::ScriptedSubscriptionService> sdk_;
    CloudService* service_ = nullptr;
    std::vector<Report> reports_;
    std::vector<std::string> changes_;
};

TEST_F(VelmoraAccountTest, SignInReportsThePlayerIdOnceAccessIsGranted) {
    Start();
    service_->Authenticate(Keep());
    EXPECT_TRUE(reports_.empty()); // the answer comes in the service's update
    EXPECT_TRUE(account().requestPending());
    sdk_->Update();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].code, ResultCode::Success);
    EXPECT_EQ(reports_[0].accountId, "player-a");
    EXPECT_TRUE(service_->IsAuthenticated());
    EXPECT_FALSE(account().requestPending());
}

TEST_F(VelmoraAccountTest, TheLegacyIdIsTheAccountOnlyWhenAskedForAndPresent) {
    struct Case {
        bool useLegacy;
        std::string legacy;
        std::string account;
    };
    for (const Case& c : {Case{false, "legacy-a", "player-a"}, Case{true, "legacy-a", "legacy-a"}, Case{true, "", "player-a"}}) {
        // Each pass needs a fresh runtime and a newly installed service. The reports are cleared
        // too, because the check below expects exactly one per pass.
        eng::ResetRuntime();
        SetUp();
        reports_.clear();
        sdk_->profile->legacyGamerProfileId = c.legacy;
        Start(c.useLegacy);
        service_->Authenticate(Keep());
        sdk_->Update();
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reports_[0].accountId, c.account) << c.useLegacy << " '" << c.legacy << "'";
    }
}

// The second callback is dropped, not queued: two calls make one access request and one report.
// Once that is answered, a third call makes request two and gets its own report, though the
// account has not changed.
TEST_F(VelmoraAccountTest, ASecondAuthenticateWhilePendingIsIgnoredAndTheNextOneAsksAgain) {
    Start();
    service_->Authenticate(Keep());
    service_->Authenticate(Keep());
    EXPECT_EQ(sdk_->accessRequests(), 1u);
    sdk_->Update();
    EXPECT_EQ(reports_.size(), 1u);
    service_->Authenticate(Keep());
    EXPECT_EQ(sdk_->accessRequests(), 2u);
    sdk_->Update();
    // The same player again, but asked for: answered.
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].code, ResultCode::Success);
}

TEST_F(VelmoraAccountTest, ARefusedAccessIsAnsweredAndDoesNotBlockTheNextSignIn) {
    Start();
    sdk_->FailNextAccess(-7);
    service_->Authenticate(Keep());
    sdk_->Update();
    ASSERT_EQ(reports_.size(), 1u);
    // The service's own code, -7, does not reach the caller, who gets the general Failure and a
    // fixed message.
    EXPECT_EQ(reports_[0].code, ResultCode::Failure);
    EXPECT_EQ(reports_[0].message, "Authentication failed");
    // A flag left set would make the next Authenticate be ignored like any call during a pending
    // request.
    EXPECT_FALSE(account().requestPending());
    EXPECT_FALSE(service_->IsAuthenticated());

    service_->Authenticate(Keep());
    EXPECT_EQ(sdk_->accessRequests(), 2u);
    sdk_->Update();
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].code, ResultCode::Success);
    EXPECT_EQ(reports_[1].accountId, "player-a");
}

TEST_F(VelmoraAccountTest, AProfileReadWithoutAProfileIsLoggedAndLeavesTheRequestPending) {
    Start();
    sdk_->holdAccess = true;
    service_->Authenticate(Keep());
    sdk_->profile.reset();
    eng::LogCapture log;
    // Called directly, without an Update, so the missing profile is the only thing that can go
    // wrong. No report is made and the request still counts as pending.
    account().ProcessLogin();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Error getting current profile"));
    EXPECT_TRUE(account().requestPending());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(VelmoraAccountTest, APlayerSwitchReportsOnlyAnotherPlayerWithThePreviousAccount) {
    Start();
    service_->Authenticate(Keep());
    sdk_->Update();
    changes_.clear();

    // The same id on both sides is no change of account, so the event must pass without a report.
    sdk_->RaiseAccess(eng::PlayerAccessKind::PlayerSwitched, "player-a", "player-a");
    sdk_->Update();
    EXPECT_TRUE(changes_.empty());

    // Replaced before the event is raised, so the profile already names player-b when the switch
    // is handled.
    sdk_->profile = eng::SubscriptionProfile{"player-b", "B", "fr", ""};
    sdk_->RaiseAccess(eng::PlayerAccessKind::PlayerSwitched, "player-a", "player-b");
    sdk_->Update();
    EXPECT_EQ(changes_, std::vector<std::string>{"player-a>player-b"});
    EXPECT_EQ(service_->AccountId(), "player-b");
}

TEST_F(VelmoraAccountTest, LostAccessSignsOutThenAsksAgainAndReadsTheProfile) {
    Start();
    service_->Authenticate(Keep());
    sdk_->Update();
    changes_.clear();
    sdk_->RaiseAccess(eng::PlayerAccessKind::AccessLost, "player-a", "");
    // This update delivers the loss, which signs out and sends the second access request. Its
    // answer waits for the next update, and only in between can the signed-out state be seen.
    sdk_->Update();
    EXPECT_FALSE(service_->IsAuthenticated());
    EXPECT_EQ(sdk_->accessRequests(), 2u);
    sdk_->Update(); // the access answer
    EXPECT_TRUE(service_->IsAuthenticated());
    // The cached id was forgotten, so the same player is reported again (no change of account).
    EXPECT_EQ(changes_, std::vector<std::string>{">player-a"});
}

} // namespace
