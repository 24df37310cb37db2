/*
 * Spreads the listed objects over a grid and later restores them from positions recorded just
 * before the move. The records match objects by index, and moveButtonPressed blocks a second move
 * until ResetObjects, because it would overwrite the records with grid positions.
 */
#include "game/devtools/LightMapOffset.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void LightMapOffset::Reflect(eng::TypeBuilder<LightMapOffset>& t) {
    t.Base<eng::Behaviour>()
        .Field("spacing", &LightMapOffset::spacing)
        .Field("objects", &LightMapOffset::objects)
        .Field("moveButtonPressed", &LightMapOffset::moveButtonPressed);
}

eng::Vector3 LightMapOffset::SpreadPosition(int i, float spacing) {
    const float along = spacing * float(i);
    // With spacing 100, object 9 lies 900 along: x is 100 + 1000 = 1100, and z is one whole row,
    // 100.
    return {std::fmod(along, kRowWidth) + kStartX, 0.0f, std::floor(along / kRowWidth) * spacing};
}

void LightMapOffset::MoveObjects() {
    if (moveButtonPressed) return;
    moveButtonPressed = true;
    if (objects.empty()) return;
    positions.clear();
    // Empty references get a blank record too, which keeps the two lists in step.
    for (const auto& object : objects)
        positions.push_back(object ? RecordedPosition{object->transform()->position(), object->transform()->localPosition()}
                                   : RecordedPosition{});
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->transform()->SetPosition(SpreadPosition(int(i) + 1, spacing));
}

void LightMapOffset::ResetObjects() {
    if (objects.empty() || positions.empty()) return;
    // Both bounds are checked because the object list may have changed length since the move.
    for (std::size_t i = 0; i < objects.size() && i < positions.size(); ++i)
        if (objects[i]) objects[i]->transform()->SetLocalPosition(positions[i].localPos);
    moveButtonPressed = false;
}

ENG_REGISTER_TYPE(LightMapOffset);
