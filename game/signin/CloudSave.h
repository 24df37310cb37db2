#pragma once
// The games-service status panel of the settings menu. This edition has no
// games-service back end, so the panel hides its sign-in layout and its
// action targets only keep the level data's bindings whole; the one target
// with an effect re-shows the signed-in layout once a frame has passed.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UILayout;
class UIText;

class CloudSave : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CloudSave>& t);

    eng::Ref<UIText> signInText;
    eng::Ref<UILayout> googlePlusLayout;
    eng::Ref<UILayout> googlePlusSignedInLayout;

    void Start() override;

    // Bound by name from level data; nothing to do without a back end.
    void HandleAuthentication() {}
    void SignOut() {}
    void ShowAchievementsDashboard() {}
    void RefreshText() {}

    // Waits one frame so the menu's own layout pass has run, then shows the
    // signed-in layout and lets it lay out again.
    eng::Routine WaitThenRefresh();
};
