#pragma once
// A touchable that writes down every call the touch hub makes to it, with
// switchable answers and optional reactions, for the touch tests.
#include <functional>
#include <string>
#include <vector>

#include "game/touch/GameTouch.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/IHoverable.h"

class TouchProbe : public GameTouchable, public IHoverable {
public:
    struct Call {
        std::string what;
        int id;
        int tapCount;
        const GameTouch* record;
    };

    std::vector<Call> calls;
    // Answers of the overridable slots; negative hit distance means the base's.
    bool overrideNonPhysicals = false;
    float hitDistance = 0.0f;
    int hovers = 0, hoverEnds = 0;
    // Reactions run after the call is written down.
    std::function<void(GameTouch&)> onBegan, onEnded, onCancelled, onSingleTap;

    bool CanOverRideNonPhysicals() override { return overrideNonPhysicals; }
    float GetHitDistance(GameTouch&, const eng::Ray&) override { return hitDistance; }
    void OnTouchBegan(GameTouch& t) override { Note("began", t, onBegan); }
    void OnTouchMoved(GameTouch& t) override { Note("moved", t, nullptr); }
    void OnTouchEnded(GameTouch& t) override { Note("ended", t, onEnded); }
    void OnTouchCancelled(GameTouch& t) override { Note("cancelled", t, onCancelled); }
    void OnTouchIsSingleTap(GameTouch& t) override { Note("single", t, onSingleTap); }
    void OnHover() override { ++hovers; }
    void OnHoverEnd() override { ++hoverEnds; }

    // The calls' names in order, joined by spaces.
    std::string Names() const {
        std::string out;
        for (const Call& c : calls) out += (out.empty() ? "" : " ") + c.what;
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what;
        return n;
    }

private:
    void Note(const char* what, GameTouch& t, const std::function<void(GameTouch&)>& reaction) {
        calls.push_back({what, t.id, t.tapCount, &t});
        if (reaction) reaction(t);
    }
};
