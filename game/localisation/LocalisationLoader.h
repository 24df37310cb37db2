#pragma once
// Loads the string table in scenes without a scene root, when it awakes.
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"
#include "game/localisation/LocalisedFonts.h"

class LocalisationLoader : public eng::Behaviour {
public:
    eng::Asset<eng::TextAsset> localisedStrings;
    std::vector<LocalisedFonts> localisedFonts;

    void Awake() override;
    static void Reflect(eng::TypeBuilder<LocalisationLoader>& t);
};
