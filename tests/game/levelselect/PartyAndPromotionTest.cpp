// The level select's party decorations and its two promotion buttons.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/levels/UserDataController.h"
#include "game/levelselect/AnniversaryDateChecker.h"
#include "game/levelselect/AnniversaryLevelSelectLogic.h"
#include "game/levelselect/AnniversarySettings.h"
#include "game/levelselect/CrossPromotionLogic.h"
#include "game/levelselect/CrossPromotionUI.h"
#include "game/services/RemoteConfigLoader.h"
#include "game/services/ScriptedOnlineServices.h"
#include "game/widgets/UIButton.h"
#include "SequenceProbe.h"
#include "tests/support/DataFolder.h"

using eng::GameObject;

namespace {

// Wires one decorations component to a firework object, a single candle and a counting sequence,
// so a test can read both what is visible and how often the sequence ran.
class PartyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene callback adds nothing, so the test works with the objects created below.
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow("LevelSelect", [](eng::Scene&) { return true; }));
        party = GameObject::Create("Party")->AddComponent<AnniversaryLevelSelectLogic>();
        fireworks = GameObject::Create("Fireworks");
        candle = GameObject::Create("Candle");
        sequence = CountingSequence("Party sequence");
        party->textAndFireWorks = fireworks;
        party->candles = {eng::Ref<GameObject>(candle)};
        party->actionSequence = sequence.sequence;
    }
    DataFolder data;
    AnniversaryLevelSelectLogic* party = nullptr;
    GameObject* fireworks = nullptr;
    GameObject* candle = nullptr;
    Counted sequence;
};

// The date check always fails, so a scene with a checker never shows the
// decorations; without one, the stored setting decides.
TEST_F(PartyTest, DecorationsShowOnlyWithoutADateCheckerAndWithPartyModeOn) {
    struct Case {
        bool checker;
        std::optional<int> stored;
        bool shown;
    };
    // The second row shows that a checker outweighs a stored 1; the last shows that a stored 0
    // hides the decorations even with no checker.
    const Case table[] = {
        {true, std::nullopt, false}, {true, 1, false}, {false, std::nullopt, true}, {false, 1, true}, {false, 0, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.checker) + " " + (c.stored ? std::to_string(*c.stored) : "absent"));
        // Both objects are switched on before each row, so a hidden result has to come from Start
        // and not from the row before.
        fireworks->SetActive(true);
        candle->SetActive(true);
        if (c.stored) UserDataController::SetUserLocalPrefsInt(AnniversarySettings::partyModeKey, *c.stored);
        // Assigned on every row, null included, so a checker from an earlier row does not stay
        // attached.
        party->anniversaryDateChecker =
            c.checker ? GameObject::Create("Dates")->AddComponent<AnniversaryDateChecker>() : nullptr;
        // The counter keeps growing over the table, so each row compares against its value just
        // before Start.
        const int before = sequence.runs();
        // Start is called directly, which lets one component run through the whole table without a
        // frame.
        party->Start();
        EXPECT_EQ(fireworks->activeSelf(), c.shown);
        EXPECT_EQ(candle->activeSelf(), c.shown);
        EXPECT_EQ(sequence.runs() - before, c.shown ? 1 : 0);
    }
}

// The first argument shows or hides the objects and the second says whether the sequence runs too:
// (true, false) leaves the count at 0, (true, true) takes it to 1.
TEST_F(PartyTest, TheSettingsToggleShowsWithoutTheSequence) {
    party->SetAnniversaryGameObjetsActve(false, false);
    EXPECT_FALSE(candle->activeSelf());
    party->SetAnniversaryGameObjetsActve(true, false);
    EXPECT_TRUE(fireworks->activeSelf());
    EXPECT_TRUE(candle->activeSelf());
    EXPECT_EQ(sequence.runs(), 0);
    party->SetAnniversaryGameObjetsActve(true, true);
    EXPECT_EQ(sequence.runs(), 1);

    // The settings page's toggle switches the decorations of the loaded level select.
    auto* settings = GameObject::Create("Settings")->AddComponent<AnniversarySettings>();
    // The mode is static, so it is set here to make the first toggle a switch to off. The second
    // toggle brings the candle back while the count stays at 1, so this path shows the decorations
    // without replaying the sequence.
    AnniversarySettings::partyMode = true;
    settings->ToggleParty();
    EXPECT_FALSE(AnniversarySettings::partyMode);
    EXPECT_FALSE(candle->activeSelf());
    settings->ToggleParty();
    EXPECT_TRUE(candle->activeSelf());
    EXPECT_EQ(sequence.runs(), 1);
}

// The pieces of one promotion that the checks read: its UI component, its text object and its
// button.
struct Promo {
    CrossPromotionUI* ui = nullptr;
    GameObject* comingSoon = nullptr;
    UIButton* button = nullptr;
};

// Builds one promotion with its own text and button, already linked to the UI component. The
// caller still has to hand `ui` to the CrossPromotionLogic.
Promo MakePromo(const std::string& name) {
    Promo p;
    p.ui = GameObject::Create(name)->AddComponent<CrossPromotionUI>();
    p.comingSoon = GameObject::Create(name + " coming soon");
    p.button = GameObject::Create(name + " button")->AddComponent<UIButton>();
    p.ui->comingSoonText = p.comingSoon;
    p.ui->button = p.button;
    return p;
}

// The remote flags reach the buttons only from a fetched record; before one
// exists (no loader, or no fetch answered) the scene's own state stays.
TEST(CrossPromotion, ButtonsFollowTheFetchedFlagsAndDefaultToComingSoon) {
    // `answer` is the origin of the response given to the loader, and without a value no response
    // is applied. The two bools are the expected button states; the coming-soon text must be the
    // opposite.
    struct Case {
        const char* name;
        bool loader;
        std::optional<ConfigOrigin> answer;
        const char* remote;
        bool tarnelLive, veskinLive;
    };
    // An answer of origin Default turns both buttons off although its text says true for both. A
    // flag left out of the record counts as false, so {"isOtherGameLive":true} enables Tarnel and
    // disables Veskin. Text that does not parse disables both.
    const Case table[] = {
        {"no loader", false, std::nullopt, "", true, true},
        {"nothing fetched yet", true, std::nullopt, "", true, true},
        {"defaults answered", true, ConfigOrigin::Default, R"({"isOtherGameLive":true,"isVeskinLive":true})", false, false},
        {"one game live", true, ConfigOrigin::Remote, R"({"isOtherGameLive":true})", true, false},
        {"the other live", true, ConfigOrigin::Cached, R"({"isVeskinLive":true})", false, true},
        {"bad value", true, ConfigOrigin::Remote, "{oops", false, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow("LevelSelect", [](eng::Scene&) { return true; }));
        auto services = std::make_shared<ScriptedOnlineServices>();
        // The scripted value has to be in place before ApplyRemoteConfig runs further down, since
        // that call is what turns it into a fetched record.
        services->values["CrossPromotion"] = c.remote;
        OnlineServices::Set(services);
        if (c.loader) {
            auto* loader = GameObject::Create("Remote config")->AddComponent<RemoteConfigLoader>();
            if (c.answer) loader->ApplyRemoteConfig(ConfigResponse{*c.answer});
        }
        auto* logic = GameObject::Create("Promotions")->AddComponent<CrossPromotionLogic>();
        Promo tarnel = MakePromo("Tarnel"), veskin = MakePromo("Veskin");
        logic->tarnelPromo = tarnel.ui;
        logic->veskinPromo = veskin.ui;
        // As the scene leaves them before any update: live and usable.
        tarnel.comingSoon->SetActive(false);
        veskin.comingSoon->SetActive(false);

        // Step returns true while the routine still has work left. The first call stops at the
        // one-frame wait and the second finishes, so the buttons are checked only after both.
        eng::Routine update = logic->ApplyUpdate();
        EXPECT_TRUE(update.Step()) << "the update waits one frame";
        EXPECT_FALSE(update.Step());
        EXPECT_EQ(tarnel.button->isEnabled, c.tarnelLive);
        EXPECT_EQ(tarnel.comingSoon->activeSelf(), !c.tarnelLive);
        EXPECT_EQ(veskin.button->isEnabled, c.veskinLive);
        EXPECT_EQ(veskin.comingSoon->activeSelf(), !c.veskinLive);
        // The services are set globally, so they are taken out again before the next row or test.
        OnlineServices::Set(nullptr);
    }
}

} // namespace
