// A UI for the walking scenes: one button that takes the touches inside its
// screen rectangle (the real UI sits above the walkers).
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/touch/GameTouch.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/IUITouchHandler.h"

class TestUIButton : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<TestUIButton>& t) {
        t.Base<GameTouchable>().Field("screenRect", &TestUIButton::screenRect);
    }
    eng::Rect screenRect{0.0f, 0.0f, 0.0f, 0.0f};
};
ENG_REGISTER_TYPE(TestUIButton);

class TestUIHitTest : public eng::Behaviour, public IUITouchHandler {
public:
    static void Reflect(eng::TypeBuilder<TestUIHitTest>& t) { t.Base<eng::Behaviour>(); }
    eng::GameObject* HitTest(GameTouch& touch) override {
        for (TestUIButton* b : gameObject()->GetComponentsInChildren<TestUIButton>())
            if (b->screenRect.Contains(touch.pos) && b->AcceptTouch(touch)) return b->gameObject();
        return nullptr;
    }
    eng::GameObject* HitTestHover(float, float) override { return nullptr; }
};
ENG_REGISTER_TYPE(TestUIHitTest);
