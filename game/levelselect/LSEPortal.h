#pragma once
// One portal of the expansion hub: the first tap makes it the active portal,
// a tap on the active portal enters its level. Its button shows whether the
// level is completed, and its artefact whether it was earned.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng {
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
template <class T> class TypeBuilder;
}
class AutoInterp;
class LSEPortalManager;
class TouchTrigger;
class TriggerableActionSequence;

class LSEPortal : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LSEPortal>& t);

    ActionSequence portal_Activation_Actions;
    ActionSequence portal_Deactivation_Actions;
    ActionSequence portal_Enter_Actions;
    eng::Ref<TriggerableActionSequence> artifact_Appear_Sequence;
    eng::Ref<eng::ParticleSystem> startLevelParticles;
    std::shared_ptr<eng::Material> buttonCompleted_Mat;
    std::shared_ptr<eng::Material> buttonUncompleted_Mat;
    eng::Ref<eng::GameObject> button_GO;
    eng::Ref<eng::MeshRenderer> buttonVisual_MR;
    eng::Ref<AutoInterp> artifactInterp;
    eng::Ref<LSEPortalManager> lsePortalManager;
    bool isActivated = false;
    eng::Ref<TouchTrigger> touchHandler;

    // ---- action target ----
    void Touched();

    void Activate();
    void Deactivate();
    void ArtifactAppear();
    void ShowArtifactImmediate();
    void HideArtifactImmediate();
    void SetCompleted();
    void SetUncompleted();
    void ShowButton();
    void HideButton();
    void SetEnableTouch(bool enable);
};
