/*
 * Ties a scene object to one numbered secret of the current level. Start hides the object if the
 * level manager already has the secret as collected, and CollectSecret records it; both first ask
 * InTable.
 */
#include "game/puzzles/SecretObject.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"

void SecretObject::Reflect(eng::TypeBuilder<SecretObject>& t) {
    t.Base<eng::Behaviour>()
        .Field("secretNumber", &SecretObject::secretNumber)
        .Target("CollectSecret", &SecretObject::CollectSecret);
}

bool SecretObject::InTable() const {
    const LevelName level = LevelManager::CurrentLevel();
    // Without a current level there is no total to compare with, so the answer is false and
    // nothing is logged.
    if (level == LevelName::None) return false;
    const int total = LevelManager::Instance().GetLevelTotalSecrets(level);
    // Numbers count from zero: with a total of 3, 0 to 2 pass and 3 is logged.
    if (secretNumber < 0 || secretNumber >= total) {
        D::Error("SecretObject on", gameObject()->name(), "names secret", secretNumber, "but", level, "has", total,
                 "; it is never collected", gameObject());
        return false;
    }
    return true;
}

void SecretObject::Start() {
    if (!InTable()) return;
    if (LevelManager::Instance().IsLevelSecretCollected(LevelManager::CurrentLevel(), secretNumber))
        gameObject()->SetActive(false);
}

void SecretObject::CollectSecret() {
    if (!InTable()) return;
    LevelManager::Instance().SetLevelSecretCollected(LevelManager::CurrentLevel(), secretNumber);
}

ENG_REGISTER_TYPE(SecretObject);
