/*
 * The sign-in layout is hidden at start through its opacity alone, while the signed-in layout is
 * brought back a frame after WaitThenRefresh begins.
 */
#include "game/signin/CloudSave.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIText.h"

void CloudSave::Reflect(eng::TypeBuilder<CloudSave>& t) {
    t.Base<eng::Behaviour>()
        .Field("signInText", &CloudSave::signInText)
        .Field("googlePlusLayout", &CloudSave::googlePlusLayout)
        .Field("googlePlusSignedInLayout", &CloudSave::googlePlusSignedInLayout)
        .Target("HandleAuthentication", &CloudSave::HandleAuthentication)
        .Target("SignOut", &CloudSave::SignOut)
        .Target("ShowAchievementsDashboard", &CloudSave::ShowAchievementsDashboard)
        .Target("RefreshText", &CloudSave::RefreshText)
        .Target("WaitThenRefresh", &CloudSave::WaitThenRefresh);
}

void CloudSave::Start() {
    if (UILayout* layout = googlePlusLayout.get()) layout->opacity = 0.0f;
}

eng::Routine CloudSave::WaitThenRefresh() {
    co_yield eng::NextFrame{};
    // The reference is read after the wait, so a layout that went away during that frame is
    // reported as missing instead of being used.
    UILayout* layout = googlePlusSignedInLayout.get();
    if (!layout) {
        eng::Log::Error("CloudSave on \"" + gameObject()->name() + "\": no signed-in layout to show", this);
        co_return;
    }
    // Both steps are needed: an active object at opacity 0 would still not be seen.
    layout->gameObject()->SetActive(true);
    layout->opacity = 1.0f;
    layout->Unfinalise();
}

ENG_REGISTER_TYPE(CloudSave);
