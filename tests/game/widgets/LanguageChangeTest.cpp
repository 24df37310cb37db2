// A text outside the UI tree follows the language page: it subscribes when
// it has both a page and a text, re-localises on each event and lets go of
// the page when destroyed; without either it stays out of the way.
#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ui/UIText.h"
#include "game/widgets/LanguageSelectPage.h"
#include "game/widgets/WorldUILanguageChangeUpdate.h"

namespace {

using eng::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

LanguageSelectPage* Page() { return GameObject::Create("Languages")->AddComponent<LanguageSelectPage>(); }

// A plain text (shown as it is) with the updater on its object.
WorldUILanguageChangeUpdate* Updater(LanguageSelectPage* page, bool withText = true) {
    GameObject* go = GameObject::Create("Sign");
    go->AddComponent<eng::TextMesh>();
    if (withText) {
        auto* text = go->AddComponent<UIText>();
        text->localisationMode = UIText::LocalisationMode::UseDefault;
        text->content = "Harbour";
    }
    auto* updater = go->AddComponent<WorldUILanguageChangeUpdate>();
    updater->_languageSelectPage = page;
    return updater;
}

TEST(WorldUILanguageChange, EachEventRelocalisesTheTextUntilTheUpdaterIsDestroyed) {
    LanguageSelectPage* page = Page();
    WorldUILanguageChangeUpdate* updater = Updater(page);
    auto* mesh = updater->gameObject()->GetComponent<eng::TextMesh>();
    EXPECT_EQ(page->onLanguageChanged.runtimeListenerCount(), 0);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_TRUE(updater->subscribed());
    EXPECT_EQ(page->onLanguageChanged.runtimeListenerCount(), 1);

    for (int i = 0; i < 2; ++i) {
        mesh->text = "stale";
        page->onLanguageChanged.Invoke(std::string("Français"));
        EXPECT_EQ(mesh->text, "Harbour");
    }

    eng::World::Get().DestroyImmediate(updater);
    EXPECT_EQ(page->onLanguageChanged.runtimeListenerCount(), 0);
    mesh->text = "stale";
    page->onLanguageChanged.Invoke(std::string("Deutsch"));
    EXPECT_EQ(mesh->text, "stale");
}

TEST(WorldUILanguageChange, WithoutAPageOrATextItNeverSubscribes) {
    WorldUILanguageChangeUpdate* pageless = Updater(nullptr);
    LanguageSelectPage* page = Page();
    WorldUILanguageChangeUpdate* textless = Updater(page, false);
    eng::World::Get().RunFrame(kFrame);
    EXPECT_FALSE(pageless->subscribed());
    EXPECT_FALSE(textless->subscribed());
    EXPECT_EQ(page->onLanguageChanged.runtimeListenerCount(), 0);
    page->onLanguageChanged.Invoke(std::string("Español"));
    eng::World::Get().DestroyImmediate(pageless);
    eng::World::Get().DestroyImmediate(textless);
}

TEST(WorldUILanguageChange, APageDestroyedFirstLeavesTheUpdaterSafeToDestroy) {
    LanguageSelectPage* page = Page();
    WorldUILanguageChangeUpdate* updater = Updater(page);
    eng::World::Get().RunFrame(kFrame);
    ASSERT_TRUE(updater->subscribed());
    GameObject* sign = updater->gameObject();
    eng::World::Get().DestroyImmediate(page->gameObject());
    eng::World::Get().DestroyImmediate(updater); // must not reach the freed page
    EXPECT_EQ(sign->GetComponent<WorldUILanguageChangeUpdate>(), nullptr);
}

} // namespace
