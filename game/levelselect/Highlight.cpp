/*
 * Decides once, in Start, whether the highlight may show, and folds that decision into hasTapped.
 * The play, stop and text methods then do nothing while hasTapped is true. The decision rests on
 * the version stored under highLightHasTappedKey, compared number by number with
 * _latestHighlightVersion, and on main-game completion where required. A tap ends the highlight
 * and stores the running application's version for the next Start.
 */
#include "game/levelselect/Highlight.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "game/core/ApplicationInfo.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/ui/UILayout.h"

namespace {
// "2.10.0" as {2, 10, 0}; none for anything but dot-separated whole numbers.
std::optional<std::vector<long>> ParseVersion(const std::string& text) {
    std::vector<long> parts;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        long part = 0;
        const auto [next, error] = std::from_chars(at, end, part);
        // Rejects an empty part, a negative number and one too large for long. "2." fails here
        // too, because after the dot nothing is left to parse.
        if (error != std::errc() || next == at || part < 0) return std::nullopt;
        parts.push_back(part);
        if (next == end) return parts;
        if (*next != '.') return std::nullopt;
        at = next + 1;
    }
}
}

void Highlight::Reflect(eng::TypeBuilder<Highlight>& t) {
    t.Base<eng::Behaviour>()
        .Field("highlightVFX", &Highlight::highlightVFX)
        .Field("hasTapped", &Highlight::hasTapped)
        .Field("highLightHasTappedKey", &Highlight::highLightHasTappedKey)
        .Field("newChaptersTextLayout", &Highlight::newChaptersTextLayout)
        .Field("mainGameCompleteRequired", &Highlight::mainGameCompleteRequired)
        .Field("_latestHighlightVersion", &Highlight::_latestHighlightVersion)
        .Target("StartWorldSelectHighlight", &Highlight::StartWorldSelectHighlight)
        .Target("StartExpansionHighlight", &Highlight::StartExpansionHighlight)
        .Target("StopHighLight", &Highlight::StopHighLight)
        .Target("TappedWorldSelect", &Highlight::TappedWorldSelect)
        .Target("ShowNewChaptersText", &Highlight::ShowNewChaptersText);
}

bool Highlight::IsOlderVersion(const std::string& stored, const std::string& latest) {
    const auto storedParts = ParseVersion(stored);
    if (!storedParts) {
        D::Error("Highlight: stored version \"" + stored + "\" is not a version; the highlight shows");
        return true;
    }
    std::vector<long> a = *storedParts;
    // An unreadable latest version becomes an empty list, padded with zeros below. No stored
    // version is smaller than that, so the answer is false.
    std::vector<long> b = ParseVersion(latest).value_or(std::vector<long>{});
    // Padding to equal length makes "2.3" equal to "2.3.0" rather than older. The comparison is
    // then numeric from the left: {2, 10, 0} is not older than {2, 3, 0}, although the plain text
    // would sort first.
    a.resize(std::max(a.size(), b.size()), 0);
    b.resize(a.size(), 0);
    return a < b;
}

void Highlight::Start() {
    bool shown = true;
    // The versions are compared only when something is stored under the key and it does not read
    // as the integer 1. In the other cases the highlight counts as due.
    if (!highLightHasTappedKey.empty() && SharedPlayerPrefs::HasKey(highLightHasTappedKey) &&
        SharedPlayerPrefs::GetInt(highLightHasTappedKey) != 1)
        shown = IsOlderVersion(SharedPlayerPrefs::GetString(highLightHasTappedKey), _latestHighlightVersion);
    // True here can also mean "not due yet": with the main game required but unfinished, hasTapped
    // is set without a tap. TappedWorldSelect then returns early and stores nothing, so the
    // highlight can still appear after completion.
    hasTapped = !(shown && (!mainGameCompleteRequired || LevelManager::Instance().IsMainGameComplete()));
}

void Highlight::StartWorldSelectHighlight() {
    if (!hasTapped && highlightVFX) highlightVFX->Play();
}

void Highlight::StopHighLight() {
    if (!hasTapped && highlightVFX) highlightVFX->Stop();
}

void Highlight::ShowNewChaptersText() {
    if (!hasTapped && newChaptersTextLayout) newChaptersTextLayout->opacity = 1.0f;
}

void Highlight::TappedWorldSelect() {
    if (hasTapped) return;
    hasTapped = true;
    // Stops the effect directly, since StopHighLight does nothing once hasTapped is true.
    if (highlightVFX) highlightVFX->Stop();
    if (!highLightHasTappedKey.empty()) SharedPlayerPrefs::SetString(highLightHasTappedKey, ApplicationInfo::bundleVersion());
    if (newChaptersTextLayout) newChaptersTextLayout->opacity = 0.0f;
}

ENG_REGISTER_TYPE(Highlight);
