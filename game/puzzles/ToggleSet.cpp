/*
 * Shows and hides groups of transforms by moving them. A ToggleSet moves its own targets, and a
 * ToggleController drives a list of sets, with ShowOnly picking one by its place in that list.
 * Empty references in either list are skipped.
 */
#include "game/puzzles/ToggleSet.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"

void ToggleSet::Reflect(eng::TypeBuilder<ToggleSet>& t) {
    t.Base<eng::Behaviour>()
        .Field("targets", &ToggleSet::targets)
        .Field("inactivePosition", &ToggleSet::inactivePosition);
}

// Show and Hide change only the position, so a target saved inactive in the scene would stay
// unseen without this.
void ToggleSet::Awake() {
    for (const auto& target : targets)
        if (target) target->gameObject()->SetActive(true);
}

void ToggleSet::Show() {
    for (const auto& target : targets)
        if (target) target->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void ToggleSet::Hide() {
    for (const auto& target : targets)
        if (target) target->SetLocalPosition(inactivePosition);
}

void ToggleController::Reflect(eng::TypeBuilder<ToggleController>& t) {
    t.Base<eng::Behaviour>()
        .Field("toggleSets", &ToggleController::toggleSets)
        .Target("HideAll", &ToggleController::HideAll)
        .Target("ShowAll", &ToggleController::ShowAll)
        .Target("ShowOnly_0", &ToggleController::ShowOnly_0)
        .Target("ShowOnly_1", &ToggleController::ShowOnly_1)
        .Target("ShowOnly_2", &ToggleController::ShowOnly_2)
        .Target("ShowOnly_3", &ToggleController::ShowOnly_3);
}

void ToggleController::HideAll() {
    for (const auto& set : toggleSets)
        if (set) set->Hide();
}

void ToggleController::ShowAll() {
    for (const auto& set : toggleSets)
        if (set) set->Show();
}

void ToggleController::ShowOnly(int index) {
    // Checked before any set is touched, so a bad index leaves the current view as it was. With
    // three sets, ShowOnly_3 ends here.
    if (index < 0 || index >= static_cast<int>(toggleSets.size())) {
        D::Error("ToggleController on", gameObject()->name(), "has no toggle set", index, "of", toggleSets.size(),
                 "; nothing is changed", gameObject());
        return;
    }
    for (int i = 0; i < static_cast<int>(toggleSets.size()); ++i)
        if (i != index && toggleSets[i]) toggleSets[i]->Hide();
    // An empty entry at index is no error: the other sets are already hidden and nothing is shown.
    if (ToggleSet* set = toggleSets[index].get()) set->Show();
}

ENG_REGISTER_TYPE(ToggleSet);
ENG_REGISTER_TYPE(ToggleController);
