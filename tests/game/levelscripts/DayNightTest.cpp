// Day and night: five even "_Blend" steps each way ending exactly at 1 and
// 0, triggers ignored while a change runs, and the heroine dropped onto the
// ground layer below her with her double left where she stood.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LevelScriptFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/levelscripts/DayNightControl.h"
#include "game/levelscripts/Doppelganger.h"

using eng::GameObject;
using eng::Vector3;
using Period = DayNightControl::TimePeriod;

namespace {

class DayNightTest : public LevelScriptFixture {
protected:
    void SetUp() override {
        LevelScriptFixture::SetUp();
        heroine->AddComponent<CharacterLocomotion>();
        heroine->transform()->SetPosition({2.0f, 10.0f, 3.0f});
        double_ = At("Double");
        doppel = At("Doppel")->AddComponent<Doppelganger>();
        doppel->player = heroine->transform();
        doppel->doppel = double_->transform();
        doppel->rayCastSourceUpper = 20.0f;
        doppel->rayCastSourceLower = 5.0f;
        control = At("DayNight")->AddComponent<DayNightControl>();
        control->doppelganger = doppel;
        for (int i = 0; i < 2; ++i) control->blendMats.push_back(std::make_shared<eng::Material>());
        Frames();
    }
    // A ground slab whose top lies at height top.
    static GameObject* Ground(const char* name, float top, int layer) {
        GameObject* go = At(name, {2.0f, top - 0.5f, 3.0f});
        go->SetLayer(layer);
        go->AddComponent<eng::BoxCollider>();
        return go;
    }
    // Runs a change to its end, recording every "_Blend" value the first material shows.
    std::vector<float> Change() {
        std::vector<float> seen;
        control->Trigger();
        for (int i = 0; i < 120 && !control->acceptInput; ++i) {
            const float blend = control->blendMats[0]->GetFloat("_Blend");
            if (seen.empty() || seen.back() != blend) seen.push_back(blend);
            Frames();
        }
        return seen;
    }

    GameObject* double_ = nullptr;
    Doppelganger* doppel = nullptr;
    DayNightControl* control = nullptr;
};

} // namespace

TEST_F(DayNightTest, EachChangeWritesFiveEvenStepsEndingExactlyAtTheOtherEnd) {
    std::vector<unsigned> before;
    for (const auto& mat : control->blendMats) before.push_back(mat->version());

    EXPECT_EQ(Change(), (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    EXPECT_EQ(control->currentTimePeriod, Period::NIGHT);
    EXPECT_EQ(control->blendAmount, 1.0f);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(control->blendMats[i]->version() - before[i], 5u);

    EXPECT_EQ(Change(), (std::vector<float>{0.8f, 0.6f, 0.4f, 0.2f, 0.0f}));
    EXPECT_EQ(control->currentTimePeriod, Period::DAY);
    EXPECT_EQ(control->blendAmount, 0.0f);
    EXPECT_EQ(control->blendMats[1]->GetFloat("_Blend"), 0.0f);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(control->blendMats[i]->version() - before[i], 10u);
}

TEST_F(DayNightTest, ATriggerWhileAChangeRunsIsIgnored) {
    control->Trigger();
    Frames();
    control->Trigger();
    EXPECT_EQ(control->currentTimePeriod, Period::NIGHT);
    for (int i = 0; i < 60 && !control->acceptInput; ++i) Frames();
    EXPECT_EQ(control->blendAmount, 1.0f);
    EXPECT_EQ(control->currentTimePeriod, Period::NIGHT);
}

TEST_F(DayNightTest, TheFlipDropsHerOntoTheGroundLayerBelowTheSourceAndLeavesTheDouble) {
    Ground("NightGround", 1.0f, 10);
    Ground("Decor", 4.0f, 0);  // above the night ground but not on the ground layer
    heroine->transform()->SetRotation(eng::math::Euler(0.0f, 90.0f, 0.0f));
    doppel->Flip(Period::NIGHT);
    EXPECT_EQ(doppel->rayCastSourceCurrent, 5.0f);
    EXPECT_NEAR(heroine->transform()->position().y, 1.0f, 1e-5f);
    EXPECT_EQ(heroine->transform()->position().x, 2.0f);
    EXPECT_EQ(double_->transform()->position(), Vector3(2.0f, 10.0f, 3.0f));
    EXPECT_NEAR(eng::math::Angle(double_->transform()->rotation(), heroine->transform()->rotation()), 0.0f, 1e-3f);

    // By day the search starts higher; the night ground is still what lies below.
    Ground("DayGround", 12.0f, 10);
    doppel->Flip(Period::DAY);
    EXPECT_EQ(doppel->rayCastSourceCurrent, 20.0f);
    EXPECT_NEAR(heroine->transform()->position().y, 12.0f, 1e-5f);
    EXPECT_NEAR(double_->transform()->position().y, 1.0f, 1e-5f);
}

TEST_F(DayNightTest, AFlipWithNoGroundBelowLeavesHerWhereSheIsWithTheDoubleAtHerPlace) {
    Ground("Decor", 1.0f, 0);
    Ground("Above", 30.0f, 10);  // over the source height
    doppel->Flip(Period::NIGHT);
    EXPECT_EQ(heroine->transform()->position(), Vector3(2.0f, 10.0f, 3.0f));
    EXPECT_EQ(double_->transform()->position(), Vector3(2.0f, 10.0f, 3.0f));
}
