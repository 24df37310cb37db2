#include "game/water/WaterManager.h"

#include <cmath>
#include <string>

#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"

namespace {

std::shared_ptr<eng::Material> Copy(const std::shared_ptr<eng::Material>& m, const char* suffix) {
    if (!m) return nullptr;
    auto copy = std::make_shared<eng::Material>(*m);
    copy->SetName(m->name() + suffix);
    return copy;
}

} // namespace

void WaterManager::Reflect(eng::TypeBuilder<WaterManager>& t) {
    t.Base<eng::Behaviour>()
        .Field("waterScroll1", &WaterManager::waterScroll1)
        .Field("waterAppear", &WaterManager::waterAppear)
        .Field("waterEmpty", &WaterManager::waterEmpty)
        .Field("waterSpeed", &WaterManager::waterSpeed);
}

const std::shared_ptr<eng::Material>& WaterManager::ScrollMaterial(int id) const {
    switch (id) {
    case 1: return _waterScroll2;
    case 2: return _waterScroll3;
    case 3: return _waterScroll4;
    default: return waterScroll1;
    }
}

const std::shared_ptr<eng::Material>& WaterManager::AppearMaterial(int id) const {
    switch (id) {
    case 1: return _waterAppear2;
    case 2: return _waterAppear3;
    case 3: return _waterAppear4;
    default: return waterAppear;
    }
}

float WaterManager::waterFillLevel() const {
    return _waterScroll - std::floor(4.0f * _waterScroll) * 0.25f;
}

int WaterManager::StartGetOffset() const {
    // The remainder keeps the dividend's sign, as the tile ids expect.
    return (static_cast<int>(std::floor(4.0f * _waterScroll)) + 3) % 4;
}

void WaterManager::Start() {
    // Each tile id writes its own phase into "_Scroll", so the ids must not
    // share one material; the scene's own stays untouched.
    waterScroll1 = Copy(waterScroll1, "");
    _waterScroll2 = Copy(waterScroll1, "2");
    _waterScroll3 = Copy(waterScroll1, "3");
    _waterScroll4 = Copy(waterScroll1, "4");
    _waterAppear2 = Copy(waterAppear, "2");
    _waterAppear3 = Copy(waterAppear, "3");
    _waterAppear4 = Copy(waterAppear, "4");
}

void WaterManager::Update() {
    float s = _waterScroll;
    const float p = _prevWaterScroll;
    // A crossing counts when the clock passed the quarter or landed on it:
    // were both sides strict, a clock that stops exactly on a quarter (as
    // fixed frames make it do) would never cross it, and water waiting for
    // that quarter would not start.
    _canStartFlowing = false;
    for (int k = 1; k <= 4; ++k)
        if (4.0f * s >= static_cast<float>(k) && 4.0f * p < static_cast<float>(k)) _canStartFlowing = true;
    if (s > 1.0f && p < 1.0f) s -= 1.0f;
    _prevWaterScroll = s;
    _waterScroll = s + waterSpeed * eng::Time::deltaTime();
}

ENG_REGISTER_TYPE(WaterManager);
