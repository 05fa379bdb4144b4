/*
 * Runs add and delete actions through a document's kernel and checks what undo, redo and removal
 * from the history do to ids, group links, selection, events and entity lifetimes. The fixture
 * shares a ledger that counts deaths, a document with an event recorder, and a small tree that
 * tests build when they need one. Tests clear the recorder just before a step whose events they
 * compare. After the test body the fixture deletes the document and expects every counted entity
 * to have died exactly once, so a test must itself delete whatever neither the document nor an
 * action owns.
 */
#include "CountingEntities.h"
#include "SceneKernelDocument.h"

#include "scene/kernel/CsgAddObjectAction.h"
#include "scene/kernel/CsgDeleteObjectAction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
using IdSet = std::set<std::int32_t>;

std::string Ids(std::initializer_list<std::int32_t> ids) {
    // Going through a set makes the expected text independent of the order in which the ids are
    // listed.
    return SceneEventRecorder::Ids(IdSet(ids));
}
// Each removed entity is expected to give two events in a row, so taking out a subtree reads as a
// run of such pairs.
std::string RemovePair(std::int32_t id) {
    return "BeforeRemove" + Ids({id}) + " Remove" + Ids({id});
}
// The recorded texts joined by blanks, which keeps expectations short.
std::string Joined(const Texts& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : " ") + t;
    return out;
}

constexpr std::int32_t EntityId(int counter) {
    return (kEntityKind << kElementCounterBits) | counter;
}

// The ledger outlives the document, which deletes what it and its actions own.
class ObjectActions : public ::testing::Test {
protected:
    ~ObjectActions() override {
        // Reset by hand, because members are destroyed only after this body, and the check below
        // would otherwise count entities the document still owns as alive.
        doc.reset();
        EXPECT_TRUE(ledger.AllDeadOnce());
    }
    // Top group with children a (holding a grandchild) and b.
    CountedGroup* MakeTree() {
        auto* top = new CountedGroup(ledger);
        a = new CountedGroup(ledger);
        b = new CountedObject(ledger);
        grandchild = new CountedObject(ledger);
        // The order of these calls sets the child order: a gets index 0 and b index 1, which the
        // index checks in the tests rely on.
        a->SetParent(top);
        b->SetParent(top);
        grandchild->SetParent(a);
        return top;
    }
    std::string Events() { return Joined(doc->Events()); }
    std::vector<CsgTransformed*> Children(CsgGroup* group) {
        std::vector<CsgTransformed*> out;
        for (int i = 0; i < group->GetChildCount(); ++i)
            out.push_back(group->GetChild(i));
        return out;
    }

    DestructionLedger ledger;
    std::unique_ptr<SceneKernelDocument> doc = std::make_unique<SceneKernelDocument>();
    CountedGroup* a = nullptr;
    CountedObject* b = nullptr;
    CountedObject* grandchild = nullptr;
};

} // namespace

TEST_F(ObjectActions, AddUndoRedoKeepOneIdAndOneCopy) {
    CsgKernel& kernel = doc->kernel;
    auto* other = new CountedObject(ledger);
    kernel.AddObject(other, true, false);
    CountedGroup* top = MakeTree();
    doc->recorder.Clear();

    // The second argument asks for selection, the third for taking the descendants along.
    kernel.AddObject(top, true, true);
    const std::int32_t id = top->GetId();
    const IdSet all = {id, a->GetId(), b->GetId(), grandchild->GetId()};
    // The four entities of the tree plus the one added before.
    EXPECT_EQ(doc->EntityIds().size(), 5u);
    EXPECT_EQ(doc->SelectedIds(), IdSet{id});
    // The former selection goes silently: the one change starts from nothing.
    EXPECT_FALSE(other->IsSelected());
    // The whole subtree is announced in a single add event, ahead of the selection events and the
    // closing update.
    EXPECT_EQ(Events(), "Add" + SceneEventRecorder::Ids(all) + " Selection{}>" + Ids({id}) +
                            " SelectionChanged Update{}");
    std::vector<CqvString> labels;
    doc->Actions().ListUndoLabels(labels, 1);
    EXPECT_EQ(labels, std::vector<CqvString>{"Add Object"});

    doc->recorder.Clear();
    doc->Actions().Undo(1, false);
    EXPECT_EQ(doc->EntityIds(), IdSet{other->GetId()});
    EXPECT_TRUE(doc->SelectedIds().empty());
    // Removal runs depth first from the top: top, a, grandchild, b. No selection event is
    // expected, and the selection other had before the add doesn't return.
    EXPECT_EQ(Events(), RemovePair(id) + " " + RemovePair(a->GetId()) + " " +
                            RemovePair(grandchild->GetId()) + " " + RemovePair(b->GetId()) + " Update{}");

    doc->recorder.Clear();
    doc->Actions().Redo(1);
    EXPECT_EQ(top->GetId(), id);
    for (CqvEntity* e : std::vector<CqvEntity*>{top, a, b, grandchild})
        EXPECT_EQ(doc->Database().GetEntity(e->GetId()), e);
    EXPECT_EQ(doc->EntityIds().size(), 5u);
    EXPECT_EQ(doc->SelectedIds(), IdSet{id});
    EXPECT_EQ(Events(), "Add" + SceneEventRecorder::Ids(all) + " Selection{}>" + Ids({id}) +
                            " SelectionChanged Update{}");
    // Neither action sends a data-changed notice.
    for (const auto& e : doc->recorder.events)
        EXPECT_EQ(e.kind, 'N');
    // Undo and redo moved the same objects out and back; nothing was copied or deleted on the way.
    EXPECT_EQ(ledger.DeadCount(), 0);
}

TEST_F(ObjectActions, AnUndoneAddDeletesItsSubtreeWhenItLeavesTheHistory) {
    CountedGroup* top = MakeTree();
    doc->kernel.AddObject(top, false, true);
    doc->Actions().Undo(1, false);
    EXPECT_EQ(ledger.DeadCount(), 0);
    // A new action empties the redo history.
    doc->kernel.AddObject(new CountedObject(ledger), false, false);
    // The undone add owned top, a, b and grandchild, and they die with it.
    EXPECT_EQ(ledger.DeadCount(), 4);
    EXPECT_EQ(doc->EntityIds().size(), 1u);
}

TEST_F(ObjectActions, AnAddWithoutChildrenOwnsOnlyItsEntity) {
    CountedGroup* top = MakeTree();
    // Read now, because top no longer exists when its death is checked.
    const int topSerial = top->Serial();
    // a and its grandchild are in the document before their group.
    doc->kernel.AddObject(a, false, true);
    doc->kernel.AddObject(top, false, false);
    // b is absent, since top was added without its children; a and grandchild are there through
    // their own add.
    EXPECT_EQ(doc->EntityIds(), (IdSet{a->GetId(), grandchild->GetId(), top->GetId()}));
    doc->Actions().Undo(1, false);
    EXPECT_EQ(doc->EntityIds(), (IdSet{a->GetId(), grandchild->GetId()}));
    // The undone add leaves the history: its group goes, the document's
    // objects stay, now without a group.
    doc->Actions().SetMaxDepth(0);
    EXPECT_EQ(ledger.Deaths(topSerial), 1);
    // A count of one shows that deleting the group didn't take its children along.
    EXPECT_EQ(ledger.DeadCount(), 1);
    EXPECT_TRUE(a->IsRoot());
    EXPECT_EQ(doc->Database().GetEntity(a->GetId()), a);
    // b was never in the document: its creator deletes it.
    EXPECT_TRUE(b->IsRoot());
    // Without this the ledger check in the fixture's destructor would fail, as no action or
    // document owns b.
    delete b;
}

TEST_F(ObjectActions, DeletedChildComesBackAtItsIndexInItsGroup) {
    CountedGroup* top = MakeTree();
    auto* c = new CountedObject(ledger);
    c->SetParent(top);
    doc->kernel.AddObject(top, false, true);
    const std::int32_t aId = a->GetId();
    doc->recorder.Clear();

    doc->kernel.DeleteObject(aId);
    // a leaves index 0, so b and c move up; the undo below has to insert a in front of them, not
    // append it.
    EXPECT_EQ(Children(top), (std::vector<CsgTransformed*>{b, c}));
    EXPECT_TRUE(a->IsRoot());
    EXPECT_EQ(doc->Database().GetEntity(aId), nullptr);
    EXPECT_EQ(doc->Database().GetEntity(grandchild->GetId()), nullptr);
    // Only the link between the deleted object and its group is cut; links inside the deleted
    // subtree stay.
    EXPECT_EQ(grandchild->GetParent(), a);
    EXPECT_EQ(Events(), RemovePair(aId) + " " + RemovePair(grandchild->GetId()) + " Update{}");

    doc->recorder.Clear();
    doc->Actions().Undo(1, false);
    EXPECT_EQ(Children(top), (std::vector<CsgTransformed*>{a, b, c}));
    EXPECT_EQ(a->GetId(), aId);
    EXPECT_EQ(doc->Database().GetEntity(aId), a);
    EXPECT_EQ(doc->Database().GetEntity(grandchild->GetId()), grandchild);
    EXPECT_EQ(Events(), "Add" + Ids({aId, grandchild->GetId()}) + " Update{}");
    EXPECT_TRUE(doc->SelectedIds().empty());

    // Redo reads the group afresh.
    doc->Actions().Redo(1);
    EXPECT_EQ(Children(top), (std::vector<CsgTransformed*>{b, c}));
    doc->Actions().Undo(1, false);
    EXPECT_EQ(Children(top), (std::vector<CsgTransformed*>{a, b, c}));
    std::vector<CqvString> labels;
    doc->Actions().ListUndoLabels(labels, 1);
    EXPECT_EQ(labels, std::vector<CqvString>{"Add Object"});
    doc->Actions().ListRedoLabels(labels, 1);
    // The vector was already used for the undo labels, so just its last entry is compared.
    EXPECT_EQ(labels.back(), CqvString("Remove Object"));
}

TEST_F(ObjectActions, DeletedRootStaysARoot) {
    auto* object = new CountedObject(ledger);
    doc->kernel.AddObject(object, true, false);
    const std::int32_t id = object->GetId();
    // Built by hand instead of through DeleteObject, so that its state can be queried. The history
    // keeps the action, and the pointer is good only while it stays there.
    auto* action = new CsgDeleteObjectAction(id);
    doc->kernel.PerformAction(action, false);
    // A root has no group to be taken from, so there is no former parent to return to.
    EXPECT_FALSE(action->IsDetached());
    EXPECT_EQ(action->GetFormerParent(), nullptr);
    EXPECT_TRUE(action->OwnsEntity());
    doc->Actions().Undo(1, false);
    EXPECT_TRUE(object->IsRoot());
    EXPECT_EQ(doc->Database().GetEntity(id), object);
    // Ownership follows the entity: the action has it while the entity is out of the document, and
    // gives it up on undo.
    EXPECT_FALSE(action->OwnsEntity());
    // Put back unselected, though it was selected when deleted.
    EXPECT_FALSE(object->IsSelected());
    EXPECT_TRUE(doc->SelectedIds().empty());
}

TEST_F(ObjectActions, DeletedGroupTakesItsDescendantsAndBringsThemBackUnderTheirIds) {
    CountedGroup* top = MakeTree();
    doc->kernel.AddObject(top, false, true);
    const std::int32_t id = top->GetId(), aId = a->GetId(), bId = b->GetId(), gId = grandchild->GetId();
    doc->recorder.Clear();

    doc->kernel.DeleteObject(id);
    EXPECT_TRUE(doc->EntityIds().empty());
    EXPECT_EQ(Events(), RemovePair(id) + " " + RemovePair(aId) + " " + RemovePair(gId) + " " +
                            RemovePair(bId) + " Update{}");
    // The group keeps its children while it is outside the document, so undo has no inner links to
    // rebuild.
    EXPECT_EQ(Children(top), (std::vector<CsgTransformed*>{a, b}));

    doc->recorder.Clear();
    doc->Actions().Undo(1, false);
    EXPECT_EQ(doc->EntityIds(), (IdSet{id, aId, bId, gId}));
    EXPECT_EQ(Events(), "Add" + Ids({id, aId, bId, gId}) + " Update{}");
    EXPECT_EQ(Children(top), (std::vector<CsgTransformed*>{a, b}));

    // Done again and dropped from the history: the subtree goes for good.
    doc->Actions().Redo(1);
    // The history holds the add and then the delete. Depth 1 drops the older add, which owns
    // nothing at this point, so no entity dies; depth 0 drops the delete, and its four entities go
    // with it.
    doc->Actions().SetMaxDepth(1);
    EXPECT_EQ(ledger.DeadCount(), 0);
    doc->Actions().SetMaxDepth(0);
    EXPECT_EQ(ledger.DeadCount(), 4);
}

TEST_F(ObjectActions, MissingIdPublishesOnlyTheEmptyUpdate) {
    auto* object = new CountedObject(ledger);
    doc->kernel.AddObject(object, false, false);
    // An id built like a real one but not in use, a negative one and zero must all behave alike.
    for (std::int32_t id : {EntityId(777), -1, 0}) {
        SCOPED_TRACE(id);
        doc->recorder.Clear();
        auto* action = new CsgDeleteObjectAction(id);
        doc->kernel.PerformAction(action, false);
        EXPECT_EQ(action->GetEntity(), nullptr);
        EXPECT_EQ(Events(), "Update{}");
        EXPECT_EQ(doc->EntityIds(), IdSet{object->GetId()});
        doc->recorder.Clear();
        // The action entered the history although it found nothing, so there is something to undo,
        // and that too sends just the empty update.
        doc->Actions().Undo(1, false);
        EXPECT_EQ(Events(), "Update{}");
        EXPECT_EQ(doc->EntityIds(), IdSet{object->GetId()});
        doc->Actions().Redo(1);
    }
}

TEST_F(ObjectActions, KeptIdTakenMeanwhileGivesANewIdThatRedoFollows) {
    auto* object = new CountedObject(ledger);
    doc->kernel.AddObject(object, false, false);
    const std::int32_t id = object->GetId();
    auto* action = new CsgDeleteObjectAction(id);
    doc->kernel.PerformAction(action, false);
    // Something else takes the id outside the history.
    CsgTransformed squatter;
    // The insertion bypasses the actions, so the history can't know that the id kept by the delete
    // is now taken.
    ASSERT_TRUE(doc->Database().InsertEntity(&squatter, id, false));
    doc->recorder.Clear();

    doc->Actions().Undo(1, false);
    const std::int32_t newId = object->GetId();
    EXPECT_NE(newId, id);
    EXPECT_EQ(doc->Database().GetEntity(newId), object);
    EXPECT_EQ(doc->Database().GetEntity(id), &squatter);
    // The action must adopt the new id; with the old one, the redo below would remove the squatter
    // instead of the object.
    EXPECT_EQ(action->GetEntityId(), newId);
    EXPECT_EQ(Events(), "Add" + Ids({newId}) + " Update{}");

    doc->Actions().Redo(1);
    EXPECT_EQ(doc->Database().GetEntity(newId), nullptr);
    EXPECT_EQ(doc->Database().GetEntity(id), &squatter);
    EXPECT_TRUE(action->OwnsEntity());
    // The squatter lives on the stack and is gone before the fixture deletes the document, so it
    // has to leave the database first.
    doc->Database().RemoveEntity(id, false);
}

TEST_F(ObjectActions, BoundToAnotherHandlerAnActionChangesNothing) {
    CqvActionHandler stranger;
    doc->main.SetActionHandler(&stranger);
    auto* object = new CountedObject(ledger);
    // Taken early, because Clear deletes the object before its death is looked up.
    const int serial = object->Serial();
    doc->kernel.AddObject(object, true, false);
    doc->kernel.DeleteObject(EntityId(1));
    EXPECT_TRUE(doc->EntityIds().empty());
    EXPECT_TRUE(doc->Events().empty());
    // Both actions are in the document's own history even though they changed nothing, hence the
    // count of two.
    doc->Actions().Undo(2, false);
    doc->Actions().Redo(2);
    EXPECT_TRUE(doc->Events().empty());
    // The add still owns its entity and deletes it with itself.
    doc->Actions().Clear();
    EXPECT_EQ(ledger.Deaths(serial), 1);
}
