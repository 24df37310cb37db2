#pragma once
// Small helpers the page controllers share: the orientation the pages adapt
// to, and switching an optional node's object on or off.
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/ui/UILayout.h"

namespace PageOrientation {

inline bool Landscape() { return OrientationOverrideManager::IsLandscape(); }

// An unset node is skipped.
inline void SetActive(const eng::Ref<UILayout>& node, bool active) {
    if (UILayout* n = node.get()) n->gameObject()->SetActive(active);
}

} // namespace PageOrientation
