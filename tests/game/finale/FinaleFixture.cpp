/*
 * Advances the world in fixed steps and builds the crows, action steps and clip records that tests
 * observe. Frames and RunUntil both go through Frame, so time moves by kFrame whichever is used.
 * Crow puts together an object whose Animation, body and head are joined to one CrowFinale, and
 * ClipLog later reads that same Animation. The log works by comparing one poll with the one
 * before, so it has to be polled after each frame to give a complete order.
 */
#include "FinaleFixture.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/finale/CrowFinale.h"

namespace FinaleFixture {

void Frame() { eng::World::Get().RunFrame(kFrame); }

void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// The condition is tested before each frame, so one that already holds costs no time, and once
// more after the last frame.
bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

namespace {
std::shared_ptr<eng::AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<eng::AnimationClip>(name);
    clip->SetLength(length);
    clip->wrapMode = loop ? eng::ClipWrapMode::Loop : eng::ClipWrapMode::Once;
    return clip;
}
} // namespace

CrowFinale* Crow(const std::string& name, eng::Vector3 position) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* anim = go->AddComponent<eng::Animation>();
    // With automatic play off, a clip that runs was started by code, which is what ClipLog is
    // meant to record.
    anim->playAutomatically = false;
    anim->AddClip(Clip("Idle", 1.0f, false));
    anim->AddClip(Clip("Walk", 1.0f, true));
    anim->AddClip(Clip("WalkDown", 0.5f, false));
    anim->AddClip(Clip("WalkUp", 0.5f, false));
    anim->AddClip(Clip("Melt", 0.5f, false));
    eng::GameObject* body = eng::GameObject::Create(name + ".Body");
    // Passing false keeps the local pose instead of the world one, so the body sits on the crow
    // wherever it was placed.
    body->transform()->SetParent(go->transform(), false);
    body->AddComponent<eng::MeshRenderer>();
    eng::GameObject* head = eng::GameObject::Create(name + ".Head");
    head->transform()->SetParent(go->transform(), false);
    head->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
    auto* crow = go->AddComponent<CrowFinale>();
    crow->animSystem = anim;
    crow->HeadBone = head->transform();
    return crow;
}

TriggerAction Step(eng::GameObject* target, const std::string& component, const std::string& method) {
    TriggerAction step;
    step.type = TriggerAction::Type::TriggerableAction;
    step.target = target;
    step.componentType = component;
    step.methodName = method;
    return step;
}

} // namespace FinaleFixture

// Polls once and then empties the list: clips already playing are remembered as old but not
// reported as started.
ClipLog::ClipLog(CrowFinale* crow) : _crow(crow) { Poll(), clips.clear(); }

void ClipLog::Poll() {
    std::vector<std::string> playing;
    if (eng::Animation* anim = _crow->animSystem.get())
        for (const eng::AnimationState& state : *anim)
            if (state.enabled()) playing.push_back(state.name());
    // A clip counts as started when it plays now and did not at the last poll. One that stops and
    // starts again between two polls is therefore not counted twice.
    for (const std::string& name : playing)
        if (std::find(_playing.begin(), _playing.end(), name) == _playing.end()) clips.push_back(name);
    _playing = playing;
}
