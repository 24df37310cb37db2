#pragma once
// The one clock every channel tile of a scene fills and scrolls by: a value
// that runs from 0 to 1 at waterSpeed a second and wraps, with a flag raised
// in each frame in which it crosses a quarter. Tiles start to flow, and a
// filling tile banks its level, only at those crossings, so a stream joins
// up from tile to tile.
//
// At start the scroll and appear materials are split into four copies each,
// one per tile id (a quarter of the clock apart).
#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class WaterManager : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<WaterManager>& t);

    std::shared_ptr<eng::Material> waterScroll1;
    std::shared_ptr<eng::Material> waterAppear;
    std::shared_ptr<eng::Material> waterEmpty;  // an empty tile's material
    float waterSpeed = 0.5f;                    // clock units a second

    // The scroll and appear materials of a tile id 0..3.
    const std::shared_ptr<eng::Material>& ScrollMaterial(int id) const;
    const std::shared_ptr<eng::Material>& AppearMaterial(int id) const;

    float waterScroll() const { return _waterScroll; }
    // True in a frame in which the clock crossed a quarter.
    bool canStartFlowing() const { return _canStartFlowing; }
    // How far the clock is into its current quarter (0 to 0.25).
    float waterFillLevel() const;
    // The tile id a start tile takes when it begins to flow now.
    int StartGetOffset() const;

    void Start() override;
    void Update() override;

private:
    std::shared_ptr<eng::Material> _waterScroll2, _waterScroll3, _waterScroll4;
    std::shared_ptr<eng::Material> _waterAppear2, _waterAppear3, _waterAppear4;
    float _prevWaterScroll = -0.0001f;
    float _waterScroll = 0.0f;
    bool _canStartFlowing = false;
};
