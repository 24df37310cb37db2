#pragma once
// Shared pieces of the animation tests: a component with an animatable field
// and an event message, and small clip builders.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace animtest {

// Registered as "AnimTestReceiver" (in AnimationTest.cpp).
struct Receiver : eng::Behaviour {
    float blend = 0;
    std::vector<std::string> calls;
    void OnStep(const std::string& arg) { calls.push_back(arg); }
    void OnOther(const std::string& arg) { calls.push_back("other:" + arg); }
    static void Reflect(eng::TypeBuilder<Receiver>& t) {
        t.Base<eng::Behaviour>()
            .Field("blend", &Receiver::blend)
            .Animatable("blend", &Receiver::blend)
            .Message("OnStep", &Receiver::OnStep)
            .Message("OnOther", &Receiver::OnOther);
    }
};

inline std::shared_ptr<eng::AnimationClip> MakeClip(const std::string& name, eng::ClipWrapMode mode = eng::ClipWrapMode::Default) {
    auto clip = std::make_shared<eng::AnimationClip>(name);
    clip->wrapMode = mode;
    return clip;
}

// localPosition.x from a to b over [0, length] on the path.
inline std::shared_ptr<eng::AnimationClip> SlideX(const std::string& name, float a, float b, float length = 1,
                                                  eng::ClipWrapMode mode = eng::ClipWrapMode::Default,
                                                  const std::string& path = "") {
    auto clip = MakeClip(name, mode);
    clip->SetCurve(path, "localPosition.x", eng::AnimationCurve::Linear(0, a, length, b));
    return clip;
}

// localPosition.x held at v over [0, length] on the path.
inline std::shared_ptr<eng::AnimationClip> HoldX(const std::string& name, float v, float length = 1,
                                                 const std::string& path = "") {
    auto clip = MakeClip(name);
    clip->SetCurve(path, "localPosition.x", eng::AnimationCurve::Constant(0, length, v));
    return clip;
}

} // namespace animtest
