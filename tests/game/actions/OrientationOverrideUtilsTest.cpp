// Whether a sequence restricts a step to one orientation.
#include <gtest/gtest.h>

#include "game/actions/OrientationOverrideUtils.h"

namespace {

TEST(OrientationOverrideUtils, UsesOverridesOnceAStepRunsInOnlyOneOrientation) {
    // A null sequence counts as having no overrides, so callers may pass one.
    EXPECT_FALSE(OrientationOverrideUtils::UsesOverrides(nullptr));
    ActionSequence sequence;
    sequence.actions.resize(2);
    EXPECT_FALSE(OrientationOverrideUtils::UsesOverrides(&sequence));
    for (auto only : {TriggerAction::OrientationBehaviour::ExecuteInLandscape, TriggerAction::OrientationBehaviour::ExecuteInPortrait}) {
        // Only the second of the two steps is restricted, so the answer depends on looking past
        // the first one.
        sequence.actions[1].orientationBehaviour = only;
        EXPECT_TRUE(OrientationOverrideUtils::UsesOverrides(&sequence));
    }
}

} // namespace
