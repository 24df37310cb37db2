#pragma once
// A handle whose own object the finger carries across the screen, 10 units
// nearer the camera than where it rests; on release it drops into the first
// free DraggerCavity within sqrt(2) across the view, judged without depth.
// It is pinned to targetPosition every frame and refuses to move while the
// heroine stands on one of its brushes.
#include <vector>

#include "engine/core/Ref.h"
#include "game/pieces/Dragger.h"

class CharacterLocomotion;
class DraggerCavity;
class NavBrushComponent;

class ScreenSpaceDragger : public Dragger {
public:
    static void Reflect(eng::TypeBuilder<ScreenSpaceDragger>& t);

    eng::GameObject* targetObject() override { return gameObject(); }
    void StartDrag(eng::Vector3 position) override;
    void Drag(eng::Vector3 position, eng::Vector3 delta) override;
    void Snap() override;

    bool IsCharacterOnDragger() const;

    void Start() override;
    void Update() override;

    eng::Vector3 startPosition{0.0f};
    eng::Vector3 dragPosition{0.0f};
    eng::Vector3 targetPosition{0.0f};
    eng::Vector3 offset{0.0f};
    float depth = 0.0f;
    std::vector<eng::Ref<DraggerCavity>> allCavitys;
    std::vector<eng::Ref<NavBrushComponent>> childNavs;
    eng::Ref<eng::GameObject> shadow;
    eng::Ref<DraggerCavity> currentCavity;

private:
    void ShowShadow(bool shown);

    eng::Ref<CharacterLocomotion> _player;
    bool _dragAllowed = true;
};
