/*
 * Places a target between two points according to how full a water section is. Start resolves the
 * optional easing curve and mover audio; Update then reads the fill every frame, handles the
 * navigation rescan, moves the target and reports the movement.
 */
#include "game/water/WaterMover.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/audio/MoverAudio.h"
#include "game/core/D.h"
#include "game/movers/NavBracket.h"
#include "game/water/WaterSection.h"

void WaterMover::Reflect(eng::TypeBuilder<WaterMover>& t) {
    t.Base<eng::Behaviour>()
        .Field("waterSection", &WaterMover::waterSection)
        .Field("startPoint", &WaterMover::startPoint)
        .Field("endPoint", &WaterMover::endPoint)
        .Field("target", &WaterMover::target)
        .Field("hasDoneNavReconfig", &WaterMover::hasDoneNavReconfig)
        .Field("snapAnimation", &WaterMover::snapAnimation)
        .Field("useNavReconfig", &WaterMover::useNavReconfig);
}

void WaterMover::Start() {
    if (!snapAnimation)
        if (eng::GameObject* curveObject = eng::GameObject::Find("RotateSnapCurve"))
            snapAnimation = curveObject->GetComponent<AnimationCurveDefinition>();
    // The audio is looked up on the target's object, not on this one, and may be absent.
    if (target) _moverAudio = target->gameObject()->GetComponent<MoverAudio>();
    if (!waterSection || !target || !startPoint || !endPoint)
        D::Error("WaterMover", gameObject()->name(), "needs a water section, a target and both points; it stays put",
                 gameObject());
}

void WaterMover::Update() {
    WaterSection* section = waterSection.get();
    if (!section || !target || !startPoint || !endPoint) return;

    const float fill = section->fillAmount;
    const float p = snapAnimation ? snapAnimation->curve.Evaluate(fill) : fill;
    // The eased value may leave 0 to 1, but the target never passes either point.
    const float a = eng::math::Clamp01(p);

    if (useNavReconfig && (fill >= 1.0f || fill <= 0.0f)) {
        // Settled: one rescan for the move just ended, none while it stays so.
        if (!hasDoneNavReconfig) NavBracket::Pulse(gameObject());
        hasDoneNavReconfig = true;
    } else {
        // Any frame between empty and full rearms the rescan. With useNavReconfig off this runs
        // every frame, so switching it on over settled water causes one rescan.
        hasDoneNavReconfig = false;
    }

    target->SetPosition(eng::math::Lerp(startPoint->position(), endPoint->position(), a));
    // Compares the unclamped value with the last frame's; a first frame at 0 counts as no
    // movement.
    if (p != _lastParam && _moverAudio && _moverAudio->motionType() == MoverAudio::MotionType::Translate)
        _moverAudio->NotifyMove();
    _lastParam = p;
}

ENG_REGISTER_TYPE(WaterMover);
