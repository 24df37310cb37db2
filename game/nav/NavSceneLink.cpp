#include "game/nav/NavSceneLink.h"

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Reset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/nav/NavManager.h"

using namespace eng;

namespace {

constexpr std::string_view kRootType = "GameScene";

Ref<Behaviour> s_root;
// When the last search found no root: the frame and the number of behaviours then.
int s_missFrame = -1;
std::size_t s_missBehaviours = 0;
ResetRegistration s_reset(100, [] {
    s_root = nullptr;
    s_missFrame = -1;
    s_missBehaviours = 0;
});

// Captures the target a reference field names instead of writing it.
class CaptureRef final : public SaveContext {
public:
    Json RefTo(const Object* target, const Component* asComponent) override {
        object = asComponent ? static_cast<const Object*>(asComponent) : target;
        return nullptr;
    }
    const Object* object = nullptr;
};

const Object* ReadRefField(Behaviour* root, std::string_view field) {
    if (!root) return nullptr;
    const TypeInfo* type = root->typeInfo();
    if (!type) return nullptr;
    const TypeInfo* owner = nullptr;
    const FieldInfo* info = type->FindField(field, &owner);
    if (!info || !owner || !owner->fromComponent) return nullptr;
    CaptureRef ctx;
    info->write(owner->fromComponent(root), ctx);
    return ctx.object;
}

} // namespace

Behaviour* NavSceneLink::Root() {
    if (Behaviour* b = s_root.get(); b && b->awoken()) return b;
    s_root = nullptr;
    // A scene without a root is searched again only when a frame has passed
    // or behaviours were added or removed since.
    if (s_missFrame == Time::frameCount() && s_missBehaviours == World::Get().behaviourCount()) return nullptr;
    const TypeInfo* rootType = TypeRegistry::Find(kRootType);
    if (rootType)
        for (Behaviour* b : FindObjectsOfType<Behaviour>(true)) {
            const TypeInfo* t = b->typeInfo();
            if (t && t->IsA(*rootType) && b->awoken()) {
                s_root = b;
                return b;
            }
        }
    s_missFrame = Time::frameCount();
    s_missBehaviours = World::Get().behaviourCount();
    return nullptr;
}

Transform* NavSceneLink::PanSpaceTransform() {
    return const_cast<Transform*>(dynamic_cast<const Transform*>(ReadRefField(Root(), "scenePanSpaceTransform")));
}

GameObject* NavSceneLink::Player() {
    return const_cast<GameObject*>(dynamic_cast<const GameObject*>(ReadRefField(Root(), "_player")));
}

NavManager* NavSceneLink::SceneNavManager() {
    return const_cast<NavManager*>(dynamic_cast<const NavManager*>(ReadRefField(Root(), "sceneNavManager")));
}
