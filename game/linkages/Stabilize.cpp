/*
 * Writes the identity world rotation in LateUpdate, undoing turns that a parent made during the
 * frame's updates.
 */
#include "game/linkages/Stabilize.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void Stabilize::Reflect(eng::TypeBuilder<Stabilize>& t) { t.Base<eng::Behaviour>(); }

void Stabilize::LateUpdate() { transform()->SetRotation(eng::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)); }

ENG_REGISTER_TYPE(Stabilize);
