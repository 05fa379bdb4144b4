// Saved lock states of the evaluation graph.
#include "GraphTestSupport.h"

#include "calibration/engine/CqvEMapFlagStack.h"
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"

#include <gtest/gtest.h>

namespace {

// Checks how the flag stack records the locks of the nodes below a root and writes them back.
// PushLevel opens a level or adds a root to the open one, and RestoreLevel restores a level and,
// if asked, closes it when it is the open one. The tests share only this small graph, in which the
// middle leaf starts locked, so that a restore has to both set and clear locks.
struct Fixture {
    Fixture() : root(new CqvENodeCompositeVector(3)), hold(root) {
        for (int i = 0; i < 3; ++i) {
            leaves[i] = new ScalarLeaf(i, true);
            root->SetSon(i, leaves[i]);
        }
        leaves[1]->SetLocked(true);
    }
    // Must stay declared before hold, which is initialised from it.
    CqvENodeCompositeVector* root;
    RootHolder hold;
    ScalarLeaf* leaves[3];
};

TEST(FlagStack, PushLockRestoreWithPop) {
    Fixture f;
    CqvEMapFlagStack stack;
    EXPECT_EQ(stack.GetCurrent(), -1);
    EXPECT_EQ(stack.PushLevel(f.root, true), 0);
    f.leaves[0]->SetLocked(true);
    f.leaves[1]->SetLocked(false);
    // Only the locked bit is written back.
    f.root->Evaluate();
    f.leaves[2]->SetEditable(false);
    // -1 stands for the open level, here 0.
    stack.RestoreLevel(-1, true);
    EXPECT_FALSE(f.leaves[0]->IsLocked());
    EXPECT_TRUE(f.leaves[1]->IsLocked());
    EXPECT_TRUE(f.leaves[0]->IsValid());
    EXPECT_FALSE(f.leaves[2]->IsEditable());
    EXPECT_EQ(stack.GetCurrent(), -1);
    EXPECT_TRUE(stack.GetLevels().empty());
}

TEST(FlagStack, ExcludedAndNewNodesKeepTheirState) {
    Fixture f;
    CqvEMapFlagStack stack;
    stack.PushLevel(f.root, true);
    f.leaves[0]->SetLocked(true);
    // Here false is the value that excludes: the lock set just before survives the restore.
    stack.SetExcluded(f.leaves[0], false);
    auto* late = new ScalarLeaf(5.0, true);
    late->SetLocked(true);
    auto* replaced = new CqvENodeCompositeVector(1);
    replaced->SetSon(0, late);
    f.root->SetSon(2, replaced);
    // Keeps level 0 open, so that it can be restored once more below.
    stack.RestoreLevel(0, false);
    EXPECT_TRUE(f.leaves[0]->IsLocked());
    EXPECT_TRUE(late->IsLocked());
    // The exclusion also took the node out of the level for good.
    stack.SetExcluded(f.leaves[0], true);
    stack.RestoreLevel(0, true);
    EXPECT_TRUE(f.leaves[0]->IsLocked());
    EXPECT_EQ(stack.GetCurrent(), -1);
}

TEST(FlagStack, RestoringALowerLevelClosesNothing) {
    Fixture f;
    CqvEMapFlagStack stack;
    EXPECT_EQ(stack.PushLevel(f.leaves[0], true), 0);
    EXPECT_EQ(stack.PushLevel(f.leaves[1], false), 0); // a second root on level 0
    EXPECT_EQ(stack.PushLevel(f.leaves[2], true), 1);
    f.leaves[0]->SetLocked(true);
    f.leaves[1]->SetLocked(false);
    f.leaves[2]->SetLocked(true);
    // Level 0 holds leaves 0 and 1. Leaf 2 belongs to level 1, which is open, so leaf 2 stays
    // locked and the request to close has no effect.
    stack.RestoreLevel(0, true);
    EXPECT_FALSE(f.leaves[0]->IsLocked());
    EXPECT_TRUE(f.leaves[1]->IsLocked());
    EXPECT_TRUE(f.leaves[2]->IsLocked());
    EXPECT_EQ(stack.GetCurrent(), 1);
    stack.PopLevel(0); // not the open level: nothing
    EXPECT_EQ(stack.GetCurrent(), 1);
    stack.RestoreLevel(-1, true);
    EXPECT_FALSE(f.leaves[2]->IsLocked());
    EXPECT_EQ(stack.GetCurrent(), 0);
    stack.RestoreLevel(5, true); // no such level
    EXPECT_EQ(stack.GetCurrent(), 0);
}

} // namespace
