// Touch records, the touchable base's accept rule and switches, and the
// proxies that stand in for a touchable.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/touch/GameTouch.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/TouchableProxy.h"
#include "game/touch/TouchableProxyAccessor.h"
#include "TouchProbe.h"

namespace {

using eng::GameObject;

// Makes a record with id 1 and the given tap count. A count of 0 stands for a touch that is no
// longer a tap.
GameTouch TouchWithTaps(int tapCount) {
    GameTouch t(1);
    t.tapCount = tapCount;
    return t;
}

// ---- records ------------------------------------------------------------------------------

TEST(GameTouchTest, ConstructionStampsTheGameTimeAndTheBareRecordIsZero) {
    // Three frames of 0.25 s put the game clock at 0.75 s, so a stamped start time can be told
    // from a zero one.
    eng::World::Get().RunFrames(3, 0.25f);
    GameTouch stamped(7);
    EXPECT_EQ(stamped.id, 7);
    EXPECT_FLOAT_EQ(stamped.startTime(), 0.75f);
    // The default constructor does not read the clock: the start time is 0 although the game time
    // is 0.75 s by now.
    GameTouch bare;
    EXPECT_EQ(bare.id, 0);
    EXPECT_EQ(bare.startTime(), 0.0f);
    EXPECT_EQ(bare.tapCount, 0);
    EXPECT_FALSE(bare.isTap());
    EXPECT_EQ(bare.owner.get(), nullptr);
}

// The fields get values that differ from one another and from the defaults, so a field that was
// skipped or swapped with another shows up in the comparison.
TEST(GameTouchTest, CloneAndCopyCarryEveryFieldTheOwnerIncluded) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // Moves the clock off zero before the record is made; otherwise a start time lost in the copy
    // would look the same as one carried over.
    eng::World::Get().RunFrame(0.5f);
    GameTouch original(3);
    original.phase = eng::TouchPhase::Moved;
    original.pos = {10, 20};
    original.lastPos = {5, 6};
    original.initialPos = {1, 2};
    original.endTime = 4.0f;
    original.tapCount = 2;
    original.owner = a;

    auto clone = original.Clone();
    EXPECT_EQ(clone->owner.get(), a);
    EXPECT_EQ(clone->id, 3);
    EXPECT_EQ(clone->phase, eng::TouchPhase::Moved);
    EXPECT_EQ(clone->pos, eng::Vector2(10, 20));
    EXPECT_EQ(clone->lastPos, eng::Vector2(5, 6));
    EXPECT_EQ(clone->initialPos, eng::Vector2(1, 2));
    EXPECT_EQ(clone->startTime(), original.startTime());
    EXPECT_EQ(clone->endTime, 4.0f);
    EXPECT_EQ(clone->tapCount, 2);

    GameTouch other;
    // The target starts with a different owner, which shows that Copy replaces the owner it finds
    // and does not merely fill an empty one.
    other.owner = b;
    other.Copy(original);
    EXPECT_EQ(other.owner.get(), a);
    EXPECT_EQ(other.startTime(), original.startTime());
    EXPECT_EQ(other.tapCount, 2);
}

// ---- the accept rule ----------------------------------------------------------------------

struct AcceptCase {
    // The inputs of one case: the tap count of the touch and the two flags of the touchable. The
    // last member is the answer expected from AcceptTouch.
    int tapCount;
    bool claimOnTouchNotTap;
    bool ignoreMultiTaps;
    bool accepted;
};

class AcceptRuleTest : public ::testing::TestWithParam<AcceptCase> {};

// A single tap is taken with both flags at their strictest. ignoreMultiTaps refuses a count of 2,
// and claimOnTouchNotTap lets in a count of 0. A new touchable is built for each case, so no flag
// carries over.
TEST_P(AcceptRuleTest, FollowsTheClaimAndMultiTapFlags) {
    const AcceptCase c = GetParam();
    auto* t = GameObject::Create("T")->AddComponent<GameTouchable>();
    t->claimOnTouchNotTap = c.claimOnTouchNotTap;
    t->ignoreMultiTaps = c.ignoreMultiTaps;
    GameTouch touch = TouchWithTaps(c.tapCount);
    EXPECT_EQ(t->AcceptTouch(touch), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Flags, AcceptRuleTest,
                         ::testing::Values(AcceptCase{1, false, true, true},   // a single tap
                                           AcceptCase{2, false, true, false},  // a double tap is refused
                                           AcceptCase{0, false, true, false},  // no longer a tap
                                           AcceptCase{0, true, true, true},    // claims drags
                                           AcceptCase{2, false, false, true},  // takes multi-taps
                                           AcceptCase{3, true, false, true}));

// There are three ways to switch a touchable off: variant 0 deactivates its object, variant 1
// disables the component, and variant 2 calls the touchable's own Disable. Each has to refuse
// touches and hovers alike.
TEST(GameTouchableTest, AnInactiveDisabledOrSwitchedOffTouchableAcceptsNothing) {
    for (int variant = 0; variant < 3; ++variant) {
        GameObject* go = GameObject::Create("T");
        auto* t = go->AddComponent<GameTouchable>();
        // These are the most permissive flags, under which a live touchable takes drags, single
        // taps and multi-taps. A refusal below can therefore come from the switch alone and not
        // from the accept rule.
        t->claimOnTouchNotTap = true;
        t->ignoreMultiTaps = false;
        if (variant == 0) go->SetActive(false);
        if (variant == 1) t->SetEnabled(false);
        if (variant == 2) t->Disable();
        for (int taps : {0, 1, 2}) {
            GameTouch touch = TouchWithTaps(taps);
            EXPECT_FALSE(t->AcceptTouch(touch)) << variant << " " << taps;
        }
        EXPECT_FALSE(t->AcceptHover()) << variant;
    }
    // The control case: a touchable that nobody switched off does accept a hover, so the refusals
    // above are due to the variants.
    auto* live = GameObject::Create("Live")->AddComponent<GameTouchable>();
    EXPECT_TRUE(live->AcceptHover());
}

TEST(GameTouchableTest, BaseAnswersOfTheOtherSlots) {
    GameObject* go = GameObject::Create("T");
    // An off-origin position, so that the indicator position at the end is seen to come from the
    // transform and not from a zero default.
    go->transform()->SetPosition({1, 2, 3});
    auto* t = go->AddComponent<GameTouchable>();
    GameTouch touch = TouchWithTaps(1);
    EXPECT_TRUE(t->showTouchIndicator());
    t->canShowTouchIndicator = false;
    EXPECT_FALSE(t->showTouchIndicator());
    EXPECT_FALSE(t->CanOverRideNonPhysicals());
    EXPECT_EQ(t->GetHitDistance(touch, eng::Ray{}), 0.0f);
    EXPECT_TRUE(t->ReleaseOnTapEnded(touch));
    EXPECT_EQ(t->GetTouchIndicatorPosition(touch), eng::Vector3(1, 2, 3));
}

// ---- proxies ------------------------------------------------------------------------------

struct ProxyRig {
    // The probe that receives the calls, and the two proxies that point at it.
    TouchProbe* target;
    TouchableProxy* first;
    TouchableProxy* second;
};

// Builds one target and two proxies, each proxy on its own object with its own collider. The two
// claim flags are set on the target alone, so a test can check that the proxies take them over.
ProxyRig MakeProxies() {
    ProxyRig rig{};
    rig.target = GameObject::Create("Target")->AddComponent<TouchProbe>();
    rig.target->claimOnTouchNotTap = true;
    rig.target->releaseOnTouchNotTap = false;
    for (TouchableProxy** slot : {&rig.first, &rig.second}) {
        GameObject* go = GameObject::Create("Proxy");
        go->AddComponent<eng::BoxCollider>();
        *slot = go->AddComponent<TouchableProxy>();
        (*slot)->touchable = rig.target;
    }
    // The proxies link up with their target when they start, so they need this frame after
    // touchable is assigned. Before it, neither the registry nor the copied flags can be relied
    // on.
    eng::World::Get().RunFrame(1.0f / 60);
    return rig;
}

// The registry is a component on the target's own object. The second proxy joins the one already
// there instead of adding another, and the index of a proxy follows the order of starting.
TEST(TouchableProxyTest, TwoProxiesShareOneRegistryOnTheTargetInStartOrder) {
    ProxyRig rig = MakeProxies();
    TouchableProxyAccessor* accessor = rig.target->ProxyAccessor();
    ASSERT_NE(accessor, nullptr);
    EXPECT_EQ(rig.target->gameObject()->GetComponents<TouchableProxyAccessor>().size(), 1u);
    ASSERT_EQ(accessor->GetNumProxies(), 2);
    EXPECT_EQ(accessor->touchableProxies()[0].get(), rig.first);
    EXPECT_EQ(accessor->touchableProxies()[1].get(), rig.second);
    EXPECT_EQ(accessor->GetColliderOfTouchableProxyAtIndex(1), rig.second->TargetCollider());
    EXPECT_NE(rig.second->TargetCollider(), nullptr);
    // An index equal to the count, or a negative one, gives null instead of reading outside the
    // list.
    EXPECT_EQ(accessor->GetColliderOfTouchableProxyAtIndex(accessor->GetNumProxies()), nullptr);
    EXPECT_EQ(accessor->GetColliderOfTouchableProxyAtIndex(-1), nullptr);
    // The claim flags come from the target; the hover target is the target.
    EXPECT_TRUE(rig.first->claimOnTouchNotTap);
    EXPECT_FALSE(rig.first->releaseOnTouchNotTap);
    EXPECT_EQ(rig.first->hoverable(), static_cast<IHoverable*>(rig.target));
}

// Once a touchable has a registry, a later one is ignored. Replacing it would lose the proxies
// already listed in the first.
TEST(TouchableProxyTest, AddProxyAccessorKeepsTheFirstRegistry) {
    auto* t = GameObject::Create("T")->AddComponent<GameTouchable>();
    auto* one = GameObject::Create("A")->AddComponent<TouchableProxyAccessor>();
    auto* two = GameObject::Create("B")->AddComponent<TouchableProxyAccessor>();
    t->AddProxyAccessor(one);
    t->AddProxyAccessor(two);
    EXPECT_EQ(t->ProxyAccessor(), one);
}

// The target reaches its proxies through the registry, so switching it off or on covers both of
// them, and callers need not know that proxies exist.
TEST(TouchableProxyTest, DisableAndEnableReachEveryProxy) {
    ProxyRig rig = MakeProxies();
    rig.target->Disable();
    EXPECT_FALSE(rig.target->isEnabled);
    EXPECT_FALSE(rig.first->isEnabled);
    EXPECT_FALSE(rig.second->isEnabled);
    rig.target->Enable();
    EXPECT_TRUE(rig.target->isEnabled);
    EXPECT_TRUE(rig.first->isEnabled);
    EXPECT_TRUE(rig.second->isEnabled);
}

TEST(TouchableProxyTest, ForwardsEveryCallbackInOrderWithTheSameRecord) {
    ProxyRig rig = MakeProxies();
    GameTouch touch = TouchWithTaps(1);
    // The proxy takes this single tap because its target does; with no target, the same kind of
    // touch is refused.
    EXPECT_TRUE(rig.first->AcceptTouch(touch));
    EXPECT_FALSE(rig.first->ReleaseOnTapEnded(touch));
    rig.first->OnTouchBegan(touch);
    rig.first->OnTouchMoved(touch);
    rig.first->OnTouchEnded(touch);
    rig.first->OnTouchCancelled(touch);
    rig.first->OnTouchIsSingleTap(touch);
    rig.first->OnHover();
    rig.first->OnHoverEnd();
    EXPECT_EQ(rig.target->Names(), "began moved ended cancelled single");
    // Comparing addresses shows that the proxy hands on the very record it was given. Had it
    // passed a copy, changes made by the target would be lost to the caller.
    for (const auto& c : rig.target->calls) EXPECT_EQ(c.record, &touch);
    EXPECT_EQ(rig.target->hovers, 1);
    // The hover end is the exception: calling it on the proxy does not reach the target, so the
    // count stays at 0.
    EXPECT_EQ(rig.target->hoverEnds, 0);
}

// The callbacks here have no result to compare; the test passes if they return without touching
// the absent target.
TEST(TouchableProxyTest, AProxyWithoutATargetRefusesAndIgnoresEverything) {
    GameObject* go = GameObject::Create("Proxy");
    auto* proxy = go->AddComponent<TouchableProxy>();
    eng::World::Get().RunFrame(1.0f / 60);
    GameTouch touch = TouchWithTaps(1);
    EXPECT_FALSE(proxy->AcceptTouch(touch));
    EXPECT_FALSE(proxy->AcceptHover());
    EXPECT_FALSE(proxy->ReleaseOnTapEnded(touch));
    proxy->OnTouchBegan(touch);
    proxy->OnTouchEnded(touch);
    proxy->OnHover();

    // A target that goes away leaves the proxy the same.
    ProxyRig rig = MakeProxies();
    // The target dies at once while the proxies live on. Their reference has to read as empty from
    // then on, so they fall back to the behaviour of a proxy that never had a target.
    eng::DestroyImmediate(rig.target->gameObject());
    EXPECT_FALSE(rig.first->AcceptTouch(touch));
    rig.first->OnTouchBegan(touch);
    rig.first->OnHover();
}

} // namespace
