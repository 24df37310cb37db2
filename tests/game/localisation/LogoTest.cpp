// The logo follows the language: the Chinese scripts show the variant named
// after them, every other language "Default"; only direct children of a
// piece are switched; unset pieces are skipped. The animated logo holds the
// shown variant's clip on its first frame until level data plays it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/localisation/LocalisationManager.h"
#include "game/localisation/LogoAnimator.h"
#include "game/localisation/LogoSelector.h"

namespace {

using eng::GameObject;
using DL = DeviceLanguage;

// Children keep the order in which they are added, and the tests pick them by that index through
// GetChild().
GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Half a second of frames.
void RunHalfASecond() {
    // Thirty frames of a sixtieth make 0.5 seconds, the time the animation test expects to see on
    // the clip.
    for (int i = 0; i < 30; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// Sets the starting language with the project's own table and fonts. Later changes go through
// SetAndSaveCurrentLanguage, which raises the event.
void SetLanguage(DL language) {
    LocalisationManager::Instance().LoadStringTable(eng::Asset<eng::TextAsset>::Load("Localisation"), language,
                                                    LocalisedFonts::LoadList());
}

TEST(LogoSelector, EachLanguageShowsItsVariantAndNothingDeeperIsTouched) {
    struct Case {
        DL language;
        const char* shown; // the variant of the full piece; the plain piece has only "Default"
    };
    // English comes first although it is already the current language. No event is raised for it,
    // so the selector must have shown the right variant by itself before the loop.
    const Case cases[] = {{DL::English, "Default"},
                          {DL::Japanese, "Default"},
                          {DL::Korean, "Default"},
                          {DL::ChineseSimplified, "ChineseSimplified"},
                          {DL::ChineseTraditional, "ChineseTraditional"}};
    GameObject* full = GameObject::Create("Logo");
    for (const char* name : {"Default", "ChineseSimplified", "ChineseTraditional"}) Child(full, name);
    // A grandchild named "Default" below the ChineseSimplified variant. A search through all
    // descendants would switch it off as soon as a Chinese script is shown.
    GameObject* nested = Child(full->transform()->GetChild(1)->gameObject(), "Default");
    // Starts switched off, so the last case also shows that the selector turns a variant on and
    // not only off.
    full->transform()->GetChild(2)->gameObject()->SetActive(false);
    GameObject* plain = GameObject::Create("Subtitle");
    Child(plain, "Default");
    auto* selector = GameObject::Create("Selector")->AddComponent<LogoSelector>();
    // The unset piece stands between two real ones, so skipping it must not end the pass before
    // the last piece.
    selector->logoPieces = {full->transform(), nullptr, plain->transform()};
    SetLanguage(DL::English);
    eng::World::Get().RunFrame(1.0f / 60.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        LocalisationManager::Instance().SetAndSaveCurrentLanguage(c.language);
        for (eng::Transform* variant : full->transform()->children())
            EXPECT_EQ(variant->gameObject()->activeSelf(), variant->gameObject()->name() == c.shown)
                << variant->gameObject()->name();
        // The plain piece has no Chinese variant, and "Default" does not stand in for it: in
        // either Chinese script the piece shows nothing.
        EXPECT_EQ(plain->transform()->GetChild(0)->gameObject()->activeSelf(), std::string(c.shown) == "Default");
        EXPECT_TRUE(nested->activeSelf());
    }
}

class LogoAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip = std::make_shared<eng::AnimationClip>("Reveal");
        // Two seconds is longer than any stretch a test plays, so the clip cannot reach its end
        // during a check.
        clip->SetLength(2.0f);
        logo = GameObject::Create("Logo");
        for (const char* name : {"Default", "ChineseSimplified"}) {
            auto* animation = Child(logo, name)->AddComponent<eng::Animation>();
            // Both variants share one clip, but each Animation has its own state for it, so their
            // times and speeds can be checked separately.
            animation->AddClip(clip, "Reveal");
        }
        animator = GameObject::Create("Animator")->AddComponent<LogoAnimator>();
        animator->logoAnimationString = "Reveal";
    }
    // Takes the child's index: 0 is "Default" and 1 is "ChineseSimplified". The state can be read
    // whether or not the child is active.
    eng::AnimationState* State(int i) {
        return logo->transform()->GetChild(i)->gameObject()->GetComponent<eng::Animation>()->GetState("Reveal");
    }

    std::shared_ptr<eng::AnimationClip> clip;
    GameObject* logo = nullptr;
    LogoAnimator* animator = nullptr;
};

TEST_F(LogoAnimatorTest, AChangeHoldsTheNewVariantOnItsFirstFrameAndDoLogoAnimationPlaysItFromThere) {
    animator->logoPieces = {logo->transform()};
    SetLanguage(DL::English);
    eng::World::Get().RunFrame(1.0f / 60.0f);
    ASSERT_EQ(animator->_logoAnimations.size(), 1u);
    EXPECT_EQ(animator->_logoAnimations[0]->gameObject()->name(), "Default");
    // Plays the first variant, so that the change of language happens while a logo is already in
    // motion.
    animator->DoLogoAnimation();
    RunHalfASecond();
    EXPECT_GT(State(0)->time(), 0.0f);

    LocalisationManager::Instance().SetAndSaveCurrentLanguage(DL::ChineseSimplified);
    // The list is rebuilt on a change. Still holding one entry means that the hidden variant was
    // dropped and not kept beside the new one.
    ASSERT_EQ(animator->_logoAnimations.size(), 1u);
    eng::AnimationState* shown = State(1);
    EXPECT_FALSE(logo->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(logo->transform()->GetChild(1)->gameObject()->activeSelf());
    // The hold comes from speed 0 on an enabled state with full weight, so the clip still poses
    // the logo on its first frame. A disabled state would have no effect on the pose.
    EXPECT_TRUE(shown->enabled());
    EXPECT_FLOAT_EQ(shown->weight(), 1.0f);
    EXPECT_FLOAT_EQ(shown->speed(), 0.0f);
    RunHalfASecond();
    EXPECT_FLOAT_EQ(shown->time(), 0.0f);

    animator->DoLogoAnimation();
    EXPECT_FLOAT_EQ(shown->speed(), 1.0f);
    RunHalfASecond();
    // Playback starts from 0, so half a second of frames gives 0.5. The tolerance covers the
    // rounding of thirty added float steps.
    EXPECT_NEAR(shown->time(), 0.5f, 1e-4f);
}

TEST_F(LogoAnimatorTest, UnsetPiecesAreLoggedOnceAndSkipped) {
    animator->logoPieces = {nullptr, logo->transform()};
    SetLanguage(DL::English);
    // The capture starts before the first frame. One error in total therefore covers the start,
    // the language change and the play call together, each of which meets the unset piece.
    eng::LogCapture log;
    eng::World::Get().RunFrame(1.0f / 60.0f);
    LocalisationManager::Instance().SetAndSaveCurrentLanguage(DL::ChineseSimplified);
    animator->DoLogoAnimation();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    // The unset piece leaves no empty entry in the list, so its size is one although there are two
    // pieces.
    ASSERT_EQ(animator->_logoAnimations.size(), 1u);
    EXPECT_EQ(animator->_logoAnimations[0]->gameObject()->name(), "ChineseSimplified");
}

} // namespace
