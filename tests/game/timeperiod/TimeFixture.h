#pragma once
// A scene root with its navigation service, an orthographic main camera
// looking along +z at the origin, and helpers to make clip players.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/math/Math.h"
#include "game/pieces/Dragger.h"

namespace eng { class GameObject; }

// The plainest handle: it moves its own object.
class TestDragger : public Dragger {
public:
    eng::GameObject* targetObject() override { return gameObject(); }
};

class TimeFixture : public ::testing::Test {
protected:
    void SetUp() override;

    static constexpr float kFrame = 1.0f / 60.0f;
    static void Frames(int n = 1);
    // Frames until the predicate holds (at most a minute of game time).
    template <class Pred> static void FramesUntil(Pred done) {
        for (int i = 0; i < 3600 && !done(); ++i) Frames();
    }
    static eng::GameObject* At(const std::string& name, eng::Vector3 position);
    // A clip player on the object holding one clip of that length as its default.
    static eng::Animation* Clips(eng::GameObject* go, const std::string& clip, float length);
};
