/*
 * Looks up the handler for eventName on the scene root at start and adds a callback that triggers
 * the inherited sequence. The root must exist by the time Start runs, since a failed lookup is
 * logged and not retried.
 */
#include "game/actions/SceneEventListener.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

void SceneEventListener::Reflect(eng::TypeBuilder<SceneEventListener>& t) {
    t.Base<TriggerableActionSequence>().Field("eventName", &SceneEventListener::eventName);
}

void SceneEventListener::Start() {
    GameScene* root = GameScene::instance();
    SceneEventHandler* handler = root ? root->GetEventHandler(eventName) : nullptr;
    if (!handler) {
        D::Error("SceneEventListener: cannot listen to " + eng::EnumName(eventName) +
                     (root ? ": the scene root has no such event" : ": there is no scene root"),
                 this);
        return;
    }
    // The subscription outlives a listener destroyed before the scene root;
    // it does nothing then.
    eng::Ref<SceneEventListener> self(this);
    // The callback tests a Ref because a captured raw pointer could not tell that the listener is
    // gone.
    handler->EventReceived += SceneEventHandler::EventHandler(this, [self] {
        if (self) self->TriggerActions();
    });
}

ENG_REGISTER_TYPE(SceneEventListener);
