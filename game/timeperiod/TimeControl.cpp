/*
 * Runs the change between the two periods as one chain of nested routines. ToggleTimePeriod flips
 * the period and starts ChangeToTimePeriod, which waits for ToFuture or ToPast and then has the
 * navigation rescanned. Both directions use the same clips, forwards for the future and backwards
 * for the past. They also share blendAmount, which WriteBlend copies to the materials, so only one
 * change may run at a time.
 */
#include "game/timeperiod/TimeControl.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/Enum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/nav/NavManager.h"
#include "game/timeperiod/ClipPlay.h"
#include "game/timeperiod/PlantBlockTrigger.h"
#include "game/timeperiod/PlantTreeTrigger.h"

using timeperiod::ClipPlaying;
using timeperiod::PlayClip;
using timeperiod::SetClipSpeed;

ENG_REGISTER_ENUM(TimeControl::TimePeriod, {{"PAST", TimeControl::TimePeriod::PAST},
                                            {"FUTURE", TimeControl::TimePeriod::FUTURE}});

namespace {

// A full blend takes about 20 steps of 0.05 with 0.05 s between them, so a little over one second.
constexpr float kBlendStep = 0.05f;
constexpr float kBlendWait = 0.05f;

void SetActive(const eng::Ref<eng::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
bool Active(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }

} // namespace

void TimeControl::Reflect(eng::TypeBuilder<TimeControl>& t) {
    t.Base<eng::Behaviour>()
        .Field("currentTimePeriod", &TimeControl::currentTimePeriod)
        .Field("blendMats", &TimeControl::blendMats)
        .Field("blendAmount", &TimeControl::blendAmount)
        .Field("seaLevelAni", &TimeControl::seaLevelAni)
        .Field("fixedBridge", &TimeControl::fixedBridge)
        .Field("crumbleAnimation", &TimeControl::crumbleAnimation)
        .Field("fruits", &TimeControl::fruits)
        .Field("treeTrigger", &TimeControl::treeTrigger)
        .Field("blockTrigger", &TimeControl::blockTrigger)
        .Field("growingTree", &TimeControl::growingTree)
        .Field("growingBlock", &TimeControl::growingBlock)
        .Field("roller", &TimeControl::roller)
        .Field("treeAnim", &TimeControl::treeAnim)
        .Field("blockAnim", &TimeControl::blockAnim)
        .Field("topPath", &TimeControl::topPath);
}

void TimeControl::Start() {
    // Each blended material becomes one copy shared by every active renderer
    // that drew the original, so one write moves them all.
    auto renderers = eng::FindObjectsOfType<eng::MeshRenderer>();
    for (auto& mat : blendMats) {
        if (!mat) continue;
        auto instance = std::make_shared<eng::Material>(*mat);
        // The copy keeps the original's name because renderers are matched by name below. Names
        // within blendMats have to differ, or a later entry would also take over the renderers of
        // an earlier one.
        instance->SetName(mat->name());
        for (eng::MeshRenderer* r : renderers) {
            auto first = r->sharedMaterial();
            if (first && first->name() == mat->name()) r->SetSharedMaterial(instance);
        }
        // The list now holds the copy, so WriteBlend leaves the original material unchanged.
        mat = instance;
        mat->SetFloat("_Blend", 0.0f);
    }
    if (growingTree) treeAnim = growingTree->GetComponent<eng::Animation>();
    if (growingBlock) blockAnim = growingBlock->GetComponent<eng::Animation>();
    SetActive(topPath, false);
}

void TimeControl::ToggleTimePeriod() {
    if (changing()) return;
    currentTimePeriod = currentTimePeriod == TimePeriod::PAST ? TimePeriod::FUTURE : TimePeriod::PAST;
    // The period was flipped first, so currentTimePeriod already names the destination while the
    // change is under way.
    _change = StartRoutine(ChangeToTimePeriod(currentTimePeriod));
}

void TimeControl::WriteBlend() {
    for (const auto& mat : blendMats)
        if (mat) mat->SetFloat("_Blend", blendAmount);
}

eng::Routine TimeControl::BlendUp() {
    while (blendAmount < 1.0f) {
        blendAmount += kBlendStep;
        WriteBlend();
        co_yield eng::Seconds{kBlendWait};
    }
}

eng::Routine TimeControl::BlendDown() {
    while (blendAmount > 0.0f) {
        blendAmount -= kBlendStep;
        WriteBlend();
        co_yield eng::Seconds{kBlendWait};
    }
}

// Returns null when the object or its animation is absent, which the clip helpers accept.
eng::Animation* TimeControl::crumbleClips() const {
    return crumbleAnimation ? crumbleAnimation->GetComponent<eng::Animation>() : nullptr;
}

eng::Routine TimeControl::ToFuture() {
    // The tree grows only if it was planted, and the block only if the tree grows too. A ready
    // block without a planted tree stays as it is.
    if (treeTrigger && treeTrigger->stageComplete) {
        SetActive(growingTree, true);
        PlayClip(treeAnim.get(), "TreeAnim", 1.5f);
        if (blockTrigger && blockTrigger->blockReady) {
            // The growing block takes the place of the roller, which ToPast shows again.
            SetActive(roller, false);
            SetActive(growingBlock, true);
            PlayClip(blockAnim.get(), "TreeBlockAnim", 1.5f);
        }
    }
    PlayClip(seaLevelAni.get(), "SeaLevelDown", 0.5f);
    co_yield eng::Seconds{2.0f};
    SetActive(fixedBridge, false);
    // The crumbling bridge replaces the fixed one before its clip starts, so the collapse is
    // visible from its first frame.
    SetActive(crumbleAnimation, true);
    PlayClip(crumbleClips(), "CrumbleAnimation", 1.5f);
    SetActive(fruits, false);
    blendAmount = 0.0f;
    co_yield BlendUp();
    while (ClipPlaying(crumbleClips(), "CrumbleAnimation")) {
        // Whatever is left after the blend runs at double the earlier speed. With 4.5 s of clip
        // left, the wait is 1.5 s instead of 3 s.
        SetClipSpeed(crumbleClips(), "CrumbleAnimation", 3.0f);
        co_yield eng::NextFrame{};
    }
    if (Active(growingBlock)) {
        while (ClipPlaying(blockAnim.get(), "TreeBlockAnim")) co_yield eng::NextFrame{};
        // The path appears only after the block has finished growing, and not at all when no block
        // grew.
        SetActive(topPath, true);
    }
}

eng::Routine TimeControl::ToPast() {
    if (Active(growingTree)) {
        PlayClip(treeAnim.get(), "TreeAnim", -2.0f, true);
        if (Active(growingBlock)) PlayClip(blockAnim.get(), "TreeBlockAnim", -2.0f, true);
    }
    PlayClip(crumbleClips(), "CrumbleAnimation", -3.0f, true);
    co_yield eng::Seconds{1.0f};
    // The bridge rebuilds quickly at first and then slower. One second at 3 and two at 1.5 cover 6
    // s of the clip before the sea starts to rise.
    SetClipSpeed(crumbleClips(), "CrumbleAnimation", -1.5f);
    co_yield eng::Seconds{2.0f};
    PlayClip(seaLevelAni.get(), "SeaLevelDown", -1.0f, true);
    // Starting from exactly 1 keeps the way down independent of the rounded value at which BlendUp
    // stopped.
    blendAmount = 1.0f;
    co_yield BlendDown();
    SetActive(fruits, true);
    while (ClipPlaying(seaLevelAni.get(), "SeaLevelDown")) co_yield eng::NextFrame{};
    while (ClipPlaying(crumbleClips(), "CrumbleAnimation")) co_yield eng::NextFrame{};
    // The reversed clips have to end before their objects are hidden, or the tree and block would
    // vanish while still shrinking.
    if (Active(growingTree)) {
        while (ClipPlaying(treeAnim.get(), "TreeAnim")) co_yield eng::NextFrame{};
        SetActive(growingTree, false);
    }
    if (Active(growingBlock)) {
        while (ClipPlaying(blockAnim.get(), "TreeBlockAnim")) co_yield eng::NextFrame{};
        SetActive(growingBlock, false);
        SetActive(roller, true);
    }
    // The fixed bridge returns last, once the reversed crumble clip has put the pieces back
    // together.
    SetActive(fixedBridge, true);
    SetActive(crumbleAnimation, false);
}

eng::Routine TimeControl::ChangeToTimePeriod(TimePeriod period) {
    // Hidden in both directions, so the path is closed during the whole change; only ToFuture can
    // show it again.
    SetActive(topPath, false);
    if (period == TimePeriod::FUTURE)
        co_yield ToFuture();
    else
        co_yield ToPast();
    co_yield eng::NextFrame{};
    // The scan waits one frame after the last objects were switched. It is still part of the
    // change, so toggles are ignored until it has run.
    if (NavManager* nav = NavManager::ForScene()) nav->ScanAllConnections();
    co_yield eng::NextFrame{};
}

ENG_REGISTER_TYPE(TimeControl);
