#pragma once
// The new-chapters highlight on the world-select control, shown until tapped
// and again once an update raises the highlighted version above the one stored.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
namespace eng { class ParticleSystem; }
class UILayout;

class Highlight : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Highlight>& t);

    bool hasTapped = false;
    std::string highLightHasTappedKey;
    eng::Ref<eng::ParticleSystem> highlightVFX;
    eng::Ref<UILayout> newChaptersTextLayout;
    bool mainGameCompleteRequired = true;
    std::string _latestHighlightVersion = "2.3.0";

    // Whether `stored` is an older dotted version than `latest`. The stored
    // text comes from the synced store, so anything that does not read as a
    // dotted version counts as older.
    static bool IsOlderVersion(const std::string& stored, const std::string& latest);

    void StartWorldSelectHighlight();
    void StartExpansionHighlight() { StartWorldSelectHighlight(); }
    void StopHighLight();
    void ShowNewChaptersText();
    void TappedWorldSelect();

    void Start() override;
};
