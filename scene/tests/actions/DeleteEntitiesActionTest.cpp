#include "CountingEntities.h"
#include "SceneKernelDocument.h"

#include "scene/actions/CsgDeleteEntitiesAction.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using IdSet = std::set<std::int32_t>;

class DeleteEntities : public ::testing::Test {
protected:
    ~DeleteEntities() override {
        doc.reset();
        EXPECT_TRUE(ledger.AllDeadOnce());
    }
    DestructionLedger ledger;
    std::unique_ptr<SceneKernelDocument> doc = std::make_unique<SceneKernelDocument>();
};

} // namespace

// A child leaves its group with its descendants and comes back at its place
// in the group's child list, under the same ids.
TEST_F(DeleteEntities, AChildLeavesItsGroupWithItsSubtreeAndComesBackAtItsPlace) {
    auto* top = new CountedGroup(ledger);
    auto* child = new CountedGroup(ledger);
    auto* grandchild = new CountedObject(ledger);
    auto* sibling = new CountedObject(ledger);
    child->SetParent(top);
    sibling->SetParent(top);
    grandchild->SetParent(child);
    doc->kernel.InsertEntity(top, false, true, -1);
    const IdSet all = doc->EntityIds();
    ASSERT_EQ(all.size(), 4u);
    CqvCollection<CqvEntity*> doomed;
    doomed.Add(child);
    doc->recorder.Clear();
    doc->kernel.PerformAction(new CsgDeleteEntitiesAction(doomed), false);
    EXPECT_EQ(doc->EntityIds(), (IdSet{top->GetId(), sibling->GetId()}));
    ASSERT_EQ(top->GetChildCount(), 1);
    EXPECT_EQ(doc->Events(), std::vector<std::string>{
                                 "Remove" + SceneEventRecorder::Ids({child->GetId(), grandchild->GetId()})});
    doc->Actions().Undo(1, false);
    EXPECT_EQ(doc->EntityIds(), all);
    ASSERT_EQ(top->GetChildCount(), 2);
    EXPECT_EQ(top->GetChild(0), child);
    EXPECT_EQ(top->GetChild(1), sibling);
    EXPECT_EQ(grandchild->GetParent(), child);
    EXPECT_EQ(doc->SelectedIds(), IdSet{child->GetId()});
    doc->Actions().Redo(1);
    EXPECT_EQ(doc->EntityIds().size(), 2u);
    EXPECT_EQ(ledger.DeadCount(), 0);
    // The document goes with the action holding the subtree: the fixture
    // checks that every object dies exactly once.
}

// Several children of one group, taken in any order, come back in the order
// the group had.
TEST_F(DeleteEntities, ChildrenDeletedTogetherComeBackInTheirOrder) {
    auto* group = new CountedGroup(ledger);
    std::vector<CountedObject*> children;
    for (int i = 0; i < 4; ++i) {
        children.push_back(new CountedObject(ledger));
        children.back()->SetParent(group);
    }
    doc->kernel.InsertEntity(group, false, true, -1);
    CqvCollection<CqvEntity*> doomed;
    doomed.Add(children[3]);
    doomed.Add(children[1]);
    doomed.Add(children[0]);
    doc->kernel.PerformAction(new CsgDeleteEntitiesAction(doomed), false);
    ASSERT_EQ(group->GetChildCount(), 1);
    for (int round = 0; round < 2; ++round) {
        doc->Actions().Undo(1, false);
        ASSERT_EQ(group->GetChildCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(group->GetChild(i), children[i]) << i;
        doc->Actions().Redo(1);
        EXPECT_EQ(group->GetChildCount(), 1);
    }
}
