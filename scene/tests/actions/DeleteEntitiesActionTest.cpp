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

// A child leaves its group with its descendants and comes back as the
// group's last child, under the same ids.
TEST_F(DeleteEntities, AChildLeavesItsGroupWithItsSubtreeAndComesBackLast) {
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
    EXPECT_EQ(top->GetChild(1), child);
    EXPECT_EQ(grandchild->GetParent(), child);
    EXPECT_EQ(doc->SelectedIds(), IdSet{child->GetId()});
    doc->Actions().Redo(1);
    EXPECT_EQ(doc->EntityIds().size(), 2u);
    EXPECT_EQ(ledger.DeadCount(), 0);
    // The document goes with the action holding the subtree: the fixture
    // checks that every object dies exactly once.
}
