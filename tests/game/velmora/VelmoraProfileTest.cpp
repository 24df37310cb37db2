// The profile session: what a sign-in and a change of player tell the
// receivers and in which order, the stored player id, the access button in
// real time, the telemetry gate, and the language and country tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/services/VelmoraTelemetry.h"
#include "game/velmora/LanguageMapping.h"
#include "game/velmora/VelmoraProfileHandler.h"
#include "tests/game/velmora/VelmoraRig.h"

namespace {

using namespace CorvaneCommon::Cloud;
using namespace CorvaneCommon::VelmoraGames;

// Follows a profile handler through sign-ins, player switches and lost access, over a cloud
// service with a scripted subscription service. The receiver and the OnAuthenticated subscription
// write into one shared list, so a single comparison checks the order across both channels. Tests
// call Start, then SignIn or Switch, each of which runs a frame so that the handler and the
// service can act. The language and country tables at the end need none of this and run without
// the fixture.
class Receiver : public IVelmoraProfileChangeReceiver {
public:
    std::vector<std::string>& calls;
    explicit Receiver(std::vector<std::string>& c) : calls(c) {}
    // The new player comes first: "ProfileChanged B A" is a move from A to B.
    void ProfileChanged(const std::string& current, const std::string& previous) override {
        calls.push_back("ProfileChanged " + current + " " + previous);
    }
    void StartAnalytics(const std::string& id) override { calls.push_back("StartAnalytics " + id); }
    void StopAnalytics() override { calls.push_back("StopAnalytics"); }
    void ProfileLocaleChanged(const std::string& code) override { calls.push_back("ProfileLocaleChanged " + code); }
};

class VelmoraProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The access button counts its delay in real time, so the frames run by a test have to
        // move that clock.
        eng::Time::UseFrameClock(); // real time passes in frames
        sdk_ = UseScriptedService({"A", "a", "en-US", ""});
    }
    void Start(bool useLegacyId = false) {
        cloud_ = MakeVelmoraCloud(std::make_shared<eng::ScriptedBlobStore>(), useLegacyId);
        handler_ = eng::GameObject::Create("VelmoraProfileHandler")->AddComponent<VelmoraProfileHandler>();
        handler_->AddProfileChangeReceiver(&receiver_);
        // Added twice on purpose: the expected lists hold each call once, so a repeated
        // registration must not double the calls.
        handler_->AddProfileChangeReceiver(&receiver_);
        handler_->OnAuthenticated.Add(this, [this](const std::string& id) { calls_.push_back("OnAuthenticated " + id); });
        eng::World::Get().RunFrame(1.0f / 60); // the handler's start
    }
    void SignIn() {
        // No callback is passed, as the outcome is read from the handler and the recorded calls.
        cloud_->Authenticate(nullptr);
        eng::World::Get().RunFrame(1.0f / 60);
    }
    void Switch(const std::string& to, const std::string& language) {
        // Read before the profile is replaced; afterwards both ends of the switch would be the new
        // player.
        const std::string from = sdk_->profile->playerId;
        sdk_->profile = eng::SubscriptionProfile{to, to, language, ""};
        sdk_->RaiseAccess(eng::PlayerAccessKind::PlayerSwitched, from, to);
        eng::World::Get().RunFrame(1.0f / 60);
    }

    std::shared_ptr<eng::ScriptedSubscriptionService> sdk_;
    CloudService* cloud_ = nullptr;
    VelmoraProfileHandler* handler_ = nullptr;
    std::vector<std::string> calls_;
    // Declared after calls_, so the list it refers to is constructed earlier and destroyed later
    // than the receiver.
    Receiver receiver_{calls_};
};

TEST_F(VelmoraProfileTest, SwitchingFromAToBReportsInOrderAndStoresB) {
    Start();
    SignIn();
    // A first sign-in has no earlier player, so neither ProfileChanged nor StopAnalytics appears.
    EXPECT_EQ(calls_, (std::vector<std::string>{"OnAuthenticated A", "StartAnalytics A", "ProfileLocaleChanged en-US"}));
    EXPECT_EQ(eng::SettingsStore::GetString("VelmoraGamerID"), "A");
    calls_.clear();

    Switch("B", "fr");
    // Analytics for A stop before those for B start, and the receivers hear of the change before
    // OnAuthenticated is raised for B.
    EXPECT_EQ(calls_, (std::vector<std::string>{"ProfileChanged B A", "OnAuthenticated B", "StopAnalytics",
                                                "StartAnalytics B", "ProfileLocaleChanged fr"}));
    EXPECT_EQ(handler_->CurrentPlayerId(), "B");
    EXPECT_EQ(eng::SettingsStore::GetString("VelmoraGamerID"), "B");
    // Saved, not only set: the stored file names B.
    eng::SettingsStore::Reset();
    EXPECT_EQ(eng::SettingsStore::GetString("VelmoraGamerID"), "B");
}

// Only the analytics start is left out for a player already known; the authentication and the
// language are reported again.
TEST_F(VelmoraProfileTest, TheSamePlayerSigningInAgainStartsNoAnalytics) {
    Start();
    SignIn();
    calls_.clear();
    SignIn();
    EXPECT_EQ(calls_, (std::vector<std::string>{"OnAuthenticated A", "ProfileLocaleChanged en-US"}));
}

TEST_F(VelmoraProfileTest, AnEmptyLegacyIdFallsBackToThePlayerIdSoPerPlayerKeysStayApart) {
    struct Case {
        std::string legacy;
        std::string stored;
    };
    // With "old-A" present, that id becomes the player id, the stored value and the account. With
    // an empty one all three are "A"; keeping the empty id would give every such player the same
    // key.
    for (const Case& c : {Case{"old-A", "old-A"}, Case{"", "A"}}) {
        // The handler, cloud service and stored id of the previous pass must not carry over, so
        // the runtime is reset and the fixture set up again.
        eng::ResetRuntime();
        SetUp();
        calls_.clear();
        sdk_->profile->legacyGamerProfileId = c.legacy;
        Start(/*useLegacyId=*/true);
        SignIn();
        EXPECT_EQ(handler_->CurrentPlayerId(), c.stored);
        EXPECT_EQ(eng::SettingsStore::GetString("VelmoraGamerID"), c.stored);
        EXPECT_EQ(cloud_->AccountId(), c.stored); // the account and the prefix agree
    }
}

TEST_F(VelmoraProfileTest, AFailedProfileReadSignsOutAndTellsNobody) {
    Start();
    SignIn();
    calls_.clear();
    sdk_->profile.reset();
    // Announces A directly while no profile can be read. The handler was signed in until now, so
    // the check below shows that the failed read itself signs it out, without even a StopAnalytics
    // call.
    handler_->InternalAccountChanged("", "A");
    EXPECT_FALSE(handler_->IsAuthenticated());
    EXPECT_TRUE(calls_.empty());
}

TEST_F(VelmoraProfileTest, TheAccessButtonComesAfterItsDelayInRealTimeAndOnlyWhenSignedIn) {
    Start();
    // Asked for while signed out, the button must not turn up even after 180 frames.
    handler_->ShowVelmoraAccessButton(2);
    eng::World::Get().RunFrames(180);
    EXPECT_TRUE(sdk_->buttonRequests.empty()); // not signed in

    SignIn();
    // Game time stands still from here, so a delay counted in scaled time would never end.
    eng::Time::SetTimeScale(0); // paused
    handler_->ShowVelmoraAccessButton(2);
    // 110 frames at 1/60 s make about 1.83 s, short of the 2 s delay; the 20 after them bring it
    // to about 2.17 s, and exactly one request to show is expected.
    eng::World::Get().RunFrames(110, 1.0f / 60);
    EXPECT_TRUE(sdk_->buttonRequests.empty());
    eng::World::Get().RunFrames(20, 1.0f / 60);
    EXPECT_EQ(sdk_->buttonRequests, std::vector<bool>{true});

    GamerProfileIcon::Hide();
    eng::World::Get().RunFrame(1.0f / 60);
    // Showing is recorded as true and hiding as false, so the list keeps the order of both
    // requests.
    EXPECT_EQ(sdk_->buttonRequests, (std::vector<bool>{true, false}));
}

TEST_F(VelmoraProfileTest, UiVisibilityIsReportedAsAState) {
    Start();
    SignIn();
    std::vector<bool> states;
    handler_->OnVelmoraUIVisibleState.Add(this, [&](bool visible) { states.push_back(visible); });
    sdk_->ShowUi();
    sdk_->HideUi();
    // Both changes are raised before this one frame, and both must arrive in order rather than
    // only the last state.
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(VelmoraProfileTest, TelemetryReachesTheServiceOnlyWhileSignedInAndSupported) {
    Start();
    VelmoraTelemetry::LogGameCompleted(); // before sign-in: dropped
    SignIn();
    VelmoraTelemetry::LogProgressCheckpointComplete(19, "Windmill_blue_Completed", "LEVEL", "");
    sdk_->telemetrySupported = false;
    VelmoraTelemetry::LogGameCompleted();
    // Of the three calls so far one gets through: the first came before sign-in and the third
    // while telemetry was unsupported. Dropped events are not kept for later, or the first would
    // appear after the sign-in.
    ASSERT_EQ(sdk_->telemetry.size(), 1u);
    EXPECT_EQ(sdk_->telemetry[0], (eng::TelemetryRecord{eng::TelemetryKind::ProgressCheckpointComplete, 19,
                                                       "Windmill_blue_Completed", "LEVEL", ""}));
    // Support is restored so that the next drop can only come from the lost access.
    sdk_->telemetrySupported = true;
    sdk_->RaiseAccess(eng::PlayerAccessKind::AccessLost, "A", "");
    // Losing access leads to a new access request, whose answer would sign the player in again.
    // Holding it keeps the player signed out while the event is logged.
    sdk_->holdAccess = true;
    eng::World::Get().RunFrame(1.0f / 60);
    VelmoraTelemetry::LogGameCompleted(); // access lost: dropped
    EXPECT_EQ(sdk_->telemetry.size(), 1u);
}

// Case does not matter: "EN-gb" is still English GB. Unlisted regions fall back by language, so
// "en-IE" becomes US English and "fr-BE" French of France, while a bare "es" is Latin American and
// "es-GQ" European. "zh-hans" is matched but "zh-Hans-CN" is not, so a further part after the
// script gives NoVariant, as do an empty code and one without a language.
TEST(LanguageMappingTest, CheckVariantOfTheEditionsCodes) {
    const std::pair<const char*, SpecialLanguageCase> cases[] = {
        {"EN-gb", SpecialLanguageCase::EnglishGB},
        {"en", SpecialLanguageCase::EnglishUS},
        {"en-AU", SpecialLanguageCase::EnglishAustralia},
        {"en-in", SpecialLanguageCase::EnglishIndian},
        {"en-NZ", SpecialLanguageCase::EnglishNewZealand},
        {"en-IE", SpecialLanguageCase::EnglishUS},
        {"es-419", SpecialLanguageCase::SpanishLatam},
        {"es", SpecialLanguageCase::SpanishLatam},
        {"es-GQ", SpecialLanguageCase::EuropeanSpanishOrCastilian},
        {"es-es", SpecialLanguageCase::EuropeanSpanishOrCastilian},
        {"pt-MO", SpecialLanguageCase::PortugalPortuguese},
        {"pt", SpecialLanguageCase::BrazilianPortuguese},
        {"pt-BR", SpecialLanguageCase::BrazilianPortuguese},
        {"fr-CA", SpecialLanguageCase::FrenchCanadian},
        {"fr-BE", SpecialLanguageCase::FrenchFrance},
        {"zh-hans", SpecialLanguageCase::SimplifiedChinese},
        {"zh-Hant", SpecialLanguageCase::TraditionalChinese},
        {"zh-Hans-CN", SpecialLanguageCase::NoVariant},
        {"de-DE", SpecialLanguageCase::NoVariant},
        {"-US", SpecialLanguageCase::NoVariant},
        {"", SpecialLanguageCase::NoVariant},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(LanguageMapping::CheckVariant(code), expected) << code;
}

// Being left out of analytics is wider than being in the EU: "gb" is left out but is not an EU
// country for IsCountryInEu. Both "UK" and "gb" are recognised, in either case, and an empty code
// is not left out.
TEST(CountryCheckerTest, TheCountriesLeftOutOfAnalytics) {
    const std::pair<const char*, bool> cases[] = {{"UK", true}, {"KR", true}, {"DE", true}, {"gb", true},
                                                  {"ro", true}, {"us", false}, {"no", false}, {"", false}};
    for (const auto& [code, ignored] : cases) EXPECT_EQ(CountryChecker::ShouldIgnoreCountryForAnalytics(code), ignored) << code;
    EXPECT_FALSE(CountryChecker::IsCountryInEu("gb"));
    EXPECT_TRUE(CountryChecker::IsCountryInEu("Fr"));
}

} // namespace
