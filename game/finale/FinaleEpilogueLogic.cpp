/*
 * Places the heroine on the great bird, then moves the bird to its flying anchor and starts the
 * sky effects. Start collects the crows' clip players once and the move action plays them later,
 * so crows put into the container after Start stay still. Either action works without the other,
 * because the move action places the heroine again by itself.
 */
#include "game/finale/FinaleEpilogueLogic.h"

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "game/core/D.h"
#include "game/scene/GameScene.h"

void FinaleEpilogueLogic::Reflect(eng::TypeBuilder<FinaleEpilogueLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("thunderbird", &FinaleEpilogueLogic::thunderbird)
        .Field("flyingContainer", &FinaleEpilogueLogic::flyingContainer)
        .Field("skyParticles", &FinaleEpilogueLogic::skyParticles)
        .Field("crowContainer", &FinaleEpilogueLogic::crowContainer)
        .Target("SetQuennaPositionToThunderbird", &FinaleEpilogueLogic::SetQuennaPositionToThunderbird)
        .Target("MoveThunderbirdToFlyingPosition", &FinaleEpilogueLogic::MoveThunderbirdToFlyingPosition);
}

void FinaleEpilogueLogic::Start() {
    // Cleared first so that a second Start does not list the same crows twice.
    _crowAnims.clear();
    if (!crowContainer) return;
    for (eng::Animation* anim : crowContainer->gameObject()->GetComponentsInChildren<eng::Animation>()) {
        _crowAnims.emplace_back(anim);
        // Each crow flaps from its own point in the clip, so the flock does not beat as one.
        if (eng::AnimationState* fly = anim->GetState("Fly")) {
            fly->SetTime(eng::Random::Range(0.0f, fly->length()));
            fly->SetWrapMode(eng::ClipWrapMode::Loop);
        }
    }
}

void FinaleEpilogueLogic::SetQuennaPositionToThunderbird() {
    eng::GameObject* heroine = GameScene::player();
    if (!heroine || !thunderbird) {
        D::Error("FinaleEpilogueLogic", objectName(), "needs the heroine and the thunderbird", gameObject());
        return;
    }
    // Copies the world pose once and sets no parent, so nothing here makes her follow if the bird
    // moves later.
    heroine->transform()->SetPositionAndRotation(thunderbird->position(), thunderbird->rotation());
}

void FinaleEpilogueLogic::MoveThunderbirdToFlyingPosition() {
    if (!thunderbird || !flyingContainer) {
        D::Error("FinaleEpilogueLogic", objectName(), "needs the thunderbird and its flying container", gameObject());
        return;
    }
    // Parenting comes before the pose, so the bird ends on the container's own position and
    // rotation wherever it was before.
    thunderbird->SetParent(flyingContainer.get());
    thunderbird->SetPositionAndRotation(flyingContainer->position(), flyingContainer->rotation());
    // Has to follow the bird's move, since it reads the bird's new pose. Unlike in the other
    // action, a missing heroine is no error here and the bird still flies.
    if (eng::GameObject* heroine = GameScene::player())
        heroine->transform()->SetPositionAndRotation(thunderbird->position(), thunderbird->rotation());
    if (auto* bird = thunderbird->gameObject()->GetComponentInChildren<eng::Animation>()) {
        bird->wrapMode = eng::ClipWrapMode::Loop;
        if (eng::AnimationState* fly = bird->GetState("Fly")) fly->SetWrapMode(eng::ClipWrapMode::Loop);
        bird->Play("Fly");
    }
    if (skyParticles) skyParticles->Play();
    // The list is empty when Start found no container, and the loop then does nothing.
    for (const auto& anim : _crowAnims)
        if (anim) anim->Play("Fly");
}

ENG_REGISTER_TYPE(FinaleEpilogueLogic);
