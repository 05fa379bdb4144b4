/*
 * Checks the action history rule by rule in small scenarios: labels, validation answers, groups,
 * sub-transactions, drags, depth and ownership. The test actions write one key of a shared map and
 * report to a journal, which keeps their calls, the living serials and the deletions, so a test
 * can see order, effect and lifetime. A manager takes over the raw pointers given to Perform. It
 * is local to the test body and so dies before the fixture's journal and map, which its actions
 * still use.
 */
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvActionHandler.h"

#include "foundation/text/CqvMessageServer.h"

#include "TestActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Class names shaped like the system's action classes, for the label rule.
// None is a real action's name: the test program links the real ones, and a
// second class of the same name broke the one-definition rule (the real
// destructor ran on these at -O0).
class CsgDeleteThingsAction : public CqvAction {};
class CsgStretchAction : public CqvAction {};
class CshotAddTakeAction : public CqvAction {};
class CxAction : public CqvAction {};
class CxyzAction : public CqvAction {};

namespace {

using Calls = std::vector<std::string>;

std::vector<std::string> Texts(const std::vector<CqvString>& labels) {
    std::vector<std::string> out;
    for (const CqvString& l : labels)
        out.emplace_back(l.ToCharString());
    return out;
}

// The oldest entry comes first. A limit keeps entries from that end, and -1 means no limit.
std::vector<std::string> UndoTexts(const CqvActionManager& m, int max = -1) {
    std::vector<CqvString> labels;
    m.ListUndoLabels(labels, max);
    return Texts(labels);
}

std::vector<std::string> RedoTexts(const CqvActionManager& m, int max = -1) {
    std::vector<CqvString> labels;
    m.ListRedoLabels(labels, max);
    return Texts(labels);
}

// The journal and the map are members so that they outlive the managers made in the test bodies.
class ActionManagerTest : public testing::Test {
protected:
    // Writes 0 to key 0, for tests that look at order and lifetime and not at the document.
    CtstEditAction* Make(const std::string& name) { return new CtstEditAction(&journal, name, &doc, 0, 0); }
    CtstEditAction* Edit(const std::string& name, int key, int value) {
        return new CtstEditAction(&journal, name, &doc, key, value);
    }

    ActionJournal journal;
    std::map<int, int> doc;
};

} // namespace

TEST(ActionLabel, MadeFromTheClassName) {
    // The rule behind the labels: the first three characters and the final "Action" go, and a
    // space comes before each further capital. CsgDeleteThingsAction leaves DeleteThings, hence
    // "Delete Things"; CxAction has only two characters before "Action", too few for the prefix,
    // and gives an empty label.
    struct Case {
        CqvAction* action;
        const char* typeName;
        const char* label;
    };
    CsgDeleteThingsAction del;
    CsgStretchAction stretch;
    CshotAddTakeAction addTake;
    CxAction tooShort;
    CxyzAction prefixOnly;
    const Case cases[] = {
        {&del, "class CsgDeleteThingsAction", "Delete Things"},
        {&stretch, "class CsgStretchAction", "Stretch"},
        {&addTake, "class CshotAddTakeAction", "ot Add Take"}, // a longer prefix keeps its tail
        {&tooShort, "class CxAction", ""},                     // shorter than the rule: nothing
        {&prefixOnly, "class CxyzAction", "z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->TypeName(), c.typeName);
        EXPECT_EQ(c.action->Label(), c.label) << c.typeName;
    }

    CqvMessageServer::GetInstance().SetMessage(987001, "Move Points");
    // A label number takes the place of the class name rule. An unknown number gives an empty text
    // and does not fall back to the class name.
    stretch.SetLabelId(987001);
    EXPECT_EQ(stretch.Label(), "Move Points");
    stretch.SetLabelId(987002); // not in the catalogue
    EXPECT_EQ(stretch.Label(), "");
}

TEST(ActionLabel, FreshActionAndDefaults) {
    CsgStretchAction a;
    EXPECT_EQ(a.GetState(), CqvAction::kCreated);
    EXPECT_EQ(a.GetGroupNumber(), 0);
    EXPECT_EQ(a.GetSubTransactionNumber(), 0);
    EXPECT_EQ(a.GetLabelId(), -1);
    EXPECT_EQ(a.GetHandler(), nullptr);
    EXPECT_EQ(a.Validate(false), CqvAction::kKeep);
    a.SetReady();
    EXPECT_EQ(a.GetState(), CqvAction::kReady);
    // The default Validate answers kKeep, which RunValidate turns into the state kKept.
    a.RunValidate();
    EXPECT_EQ(a.GetState(), CqvAction::kKept);
}

TEST_F(ActionManagerTest, ValidateAnswers) {
    // The expected stack sizes for each answer: 0 keeps n beside a and empties redo, 1 empties
    // both stacks, 2 drops n and leaves a and b where they were, and 5 stands for any other value,
    // treated like 0.
    struct Case {
        std::int32_t answer;
        int undo, redo;
    };
    // Before each case: undo stack {a}, redo stack {b}.
    const Case cases[] = {{0, 2, 0}, {1, 0, 0}, {2, 1, 1}, {5, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            CqvActionManager m(100);
            m.Perform(Make("a"), false);
            m.Perform(Make("b"), false);
            m.Undo(1, false);
            CtstEditAction* n = Make("n");
            n->answer = c.answer;
            m.Perform(n, false);
            EXPECT_EQ(m.GetUndoCount(), c.undo);
            EXPECT_EQ(m.GetRedoCount(), c.redo);
            EXPECT_EQ(m.GetCurrentAction(), nullptr);
            // An answer of 1 or 2 deletes the new action at once.
            EXPECT_EQ(journal.live.size(), static_cast<std::size_t>(c.undo + c.redo));
        }
        // The journal goes on counting through all cases, so this covers the earlier managers as
        // well.
        EXPECT_TRUE(journal.AllDeletedOnce());
    }
}

TEST_F(ActionManagerTest, ImmediatePerformRecordsNothing) {
    CqvActionHandler handler;
    CqvActionManager m(100);
    m.SetHandler(&handler);
    EXPECT_EQ(m.GetHandler(), &handler);
    m.Perform(Make("kept"), false);
    m.Perform(Make("undone"), false);
    m.Undo(1, false);
    // An open drag, one undo entry and one redo entry: the three things the immediate action must
    // not disturb.
    CtstEditAction* drag = Make("drag");
    drag->SetReady();
    m.Perform(drag, false);
    // Drops the calls of the setup, so the comparison below sees only the immediate action.
    journal.calls.clear();

    CtstEditAction* now = Edit("now", 4, 9);
    now->answer = 1; // even a history-clearing answer changes nothing
    m.Perform(now, true);
    EXPECT_EQ(journal.calls, (Calls{"now prepare", "now do", "now validate"}));
    EXPECT_EQ(doc[4], 9);
    EXPECT_EQ(m.GetUndoCount(), 1);
    EXPECT_EQ(m.GetRedoCount(), 1);
    EXPECT_EQ(m.GetCurrentAction(), drag);
    // "kept", "undone" and the drag; the immediate action was deleted as soon as it had run.
    EXPECT_EQ(journal.live.size(), 3u);
    // A null action is ignored in both modes.
    m.Perform(nullptr, false);
    m.Perform(nullptr, true);
    EXPECT_EQ(m.GetUndoCount(), 1);
}

TEST_F(ActionManagerTest, EveryPerformedActionGetsTheHandlerAndNumbers) {
    CqvActionHandler handler;
    CqvActionManager m(100);
    m.SetHandler(&handler);
    // The pointers may still be read after Perform, because the manager keeps these actions alive
    // on its undo stack.
    CtstEditAction* a = Make("a");
    m.Perform(a, false);
    EXPECT_EQ(a->GetHandler(), &handler);
    EXPECT_EQ(a->GetGroupNumber(), 1);
    EXPECT_EQ(a->GetSubTransactionNumber(), 0);
    EXPECT_EQ(a->GetState(), CqvAction::kKept);

    // Opens group 2: the action before it, outside any group, used up number 1.
    m.BeginGroup("");
    EXPECT_EQ(m.BeginSubTransaction(), 1);
    CtstEditAction* b = Make("b");
    m.Perform(b, false);
    m.EndSubTransaction();
    CtstEditAction* c = Make("c");
    m.Perform(c, false); // the sub-transaction number stays until the next one begins
    m.EndGroup();
    EXPECT_EQ(b->GetGroupNumber(), 2);
    EXPECT_EQ(c->GetGroupNumber(), 2);
    EXPECT_EQ(b->GetSubTransactionNumber(), 1);
    EXPECT_EQ(c->GetSubTransactionNumber(), 1);
    EXPECT_EQ(c->GetHandler(), &handler);
}

TEST_F(ActionManagerTest, DepthDropsWholeOldGroupsOnly) {
    CqvActionManager m(100);
    std::vector<int> serials;
    // Each action is a group of its own, so the 101st exceeds the limit of 100 and pushes out
    // exactly one, serial 0.
    for (int i = 0; i < 101; ++i)
        m.Perform(Make("s"), false);
    EXPECT_EQ(m.GetUndoCount(), 100);
    EXPECT_EQ(journal.deletions.size(), 1u);
    EXPECT_EQ(journal.deletions.count(0), 1u); // the oldest went

    m.Clear();
    // Serials go on across Clear, so the group's 150 actions are found from this number on.
    const int before = journal.created;
    m.BeginGroup("Big");
    for (int i = 0; i < 150; ++i)
        m.Perform(Make("g"), false);
    m.EndGroup();
    EXPECT_EQ(m.GetUndoCount(), 150); // never cut while recorded
    // Now 151 actions stand against a limit of 100. The oldest group is no longer the one being
    // recorded, so all 150 of its actions go at once and only this one is left.
    m.Perform(Make("single"), false);
    EXPECT_EQ(m.GetUndoCount(), 1); // the whole group went
    for (int s = before; s < before + 150; ++s)
        EXPECT_EQ(journal.deletions[s], 1);
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"single"}));
}

TEST_F(ActionManagerTest, SetMaxDepthTrimsBothStacksFromTheFront) {
    CqvActionManager m(100);
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        m.Perform(Make(name), false);
    m.Undo(3, false); // redo, front to back: f e d
    // Undo holds a b c and loses a; redo holds f e d and loses f, the one farthest from being
    // redone. What the next undo and redo would take is still there.
    m.SetMaxDepth(2);
    EXPECT_EQ(m.GetMaxDepth(), 2u);
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(RedoTexts(m), (std::vector<std::string>{"e", "d"}));
    EXPECT_EQ(journal.live.size(), 4u);
    journal.calls.clear();
    m.Redo(5); // cut to what is there
    EXPECT_EQ(journal.calls, (Calls{"d prepare(redo)", "d do", "d validate(redo)", "e prepare(redo)", "e do",
                                    "e validate(redo)"}));
    // Two left plus two redone, above the limit of 2.
    EXPECT_EQ(m.GetUndoCount(), 4); // no depth check on redo
}

TEST_F(ActionManagerTest, GroupNamesAndHistoryTexts) {
    CqvActionManager m(100);
    m.BeginGroup("Outer");
    m.BeginGroup("Inner"); // nested: one group, the outer name
    m.Perform(Make("a"), false);
    m.EndGroup();
    m.Perform(Make("b"), false);
    m.EndGroup();
    // A group without a name shows the labels of its actions joined together.
    m.BeginGroup("");
    m.Perform(Make("c"), false);
    m.Perform(Make("d"), false);
    m.EndGroup();
    m.BeginGroup("");
    m.BeginGroup("Late"); // the first non-empty name of the group counts
    m.Perform(Make("e"), false);
    m.EndGroup();
    m.EndGroup();
    m.Perform(Make("f"), false);
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"Outer", "c + d", "Late", "f"}));
    // The limit counts groups, not actions: the two entries stand for four actions.
    EXPECT_EQ(UndoTexts(m, 2), (std::vector<std::string>{"Outer", "c + d"}));
    EXPECT_EQ(UndoTexts(m, 0), std::vector<std::string>{});

    // Three group undos take f, then e, then d and c. The unnamed pair reads "d + c" afterwards
    // because d was undone first and lies nearer the front of the redo stack.
    m.UndoGroup(0, false);
    m.UndoGroup(0, false);
    m.UndoGroup(0, false);
    // The last entry names what the next redo takes.
    EXPECT_EQ(RedoTexts(m), (std::vector<std::string>{"f", "Late", "d + c"}));
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"Outer"}));

    m.Clear();
    EXPECT_EQ(m.GetUndoCount() + m.GetRedoCount(), 0);
    m.BeginGroup("");
    CtstEditAction* g = Make("g");
    m.Perform(g, false);
    m.EndGroup();
    EXPECT_EQ(g->GetGroupNumber(), 1); // numbers start again, old names forgotten
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"g"}));
}

TEST_F(ActionManagerTest, UndoGroupAndRedoGroupOrder) {
    CqvActionManager m(100);
    m.Perform(Make("before"), false);
    m.BeginGroup("Three");
    for (const char* name : {"a", "b", "c"})
        m.Perform(Make(name), false);
    m.EndGroup();
    journal.calls.clear();
    // Undo runs from the newest to the oldest, so each action finds the document as it left it;
    // the redo below runs in the original order for the same reason.
    m.UndoGroup(0, false);
    EXPECT_EQ(journal.calls, (Calls{"c undo", "b undo", "a undo"}));
    EXPECT_EQ(m.GetUndoCount(), 1);
    EXPECT_EQ(m.GetRedoCount(), 3);
    journal.calls.clear();
    m.RedoGroup();
    EXPECT_EQ(journal.calls, (Calls{"a prepare(redo)", "a do", "a validate(redo)", "b prepare(redo)", "b do",
                                    "b validate(redo)", "c prepare(redo)", "c do", "c validate(redo)"}));
    EXPECT_EQ(m.GetUndoCount(), 4);

    // A new action empties the redo stack.
    m.UndoGroup(0, false);
    m.Perform(Make("new"), false);
    EXPECT_EQ(m.GetRedoCount(), 0);
    // Only "before" and "new" live on; the three waiting for redo were deleted when the stack was
    // emptied.
    EXPECT_EQ(journal.live.size(), 2u);

    // An empty stack, or a group that is not on top, changes nothing.
    m.UndoGroup(77, false);
    EXPECT_EQ(m.GetUndoCount(), 2);
    m.UndoGroup(0, true); // discard: deleted, not kept for redo
    EXPECT_EQ(m.GetRedoCount(), 0);
    // Only "before" is left, so a count of 5 undoes one action, and the group undo after it finds
    // an empty stack.
    m.Undo(5, false);
    m.UndoGroup(0, false);
    // A count of zero or less redoes nothing, so the one entry stays on the redo stack.
    m.Redo(0);
    m.Redo(-2);
    EXPECT_EQ(m.GetRedoCount(), 1);
}

TEST_F(ActionManagerTest, InteractiveActions) {
    CqvActionManager m(100);
    CtstEditAction* drag = Edit("drag", 1, 10);
    // Without this the first Perform would validate and record the action at once.
    drag->SetReady();
    m.Perform(drag, false);
    EXPECT_EQ(m.GetCurrentAction(), drag);
    EXPECT_EQ(drag->GetState(), CqvAction::kDone);
    drag->SetValue(11);
    // Performing the current action again only repeats its do step; prepare ran once at the start,
    // and validate waits for the commit.
    m.Perform(drag, false);
    drag->SetValue(12);
    m.Perform(drag, false);
    EXPECT_EQ(doc[1], 12);
    EXPECT_EQ(journal.calls, (Calls{"drag prepare", "drag do", "drag do", "drag do"}));
    m.CommitCurrent();
    EXPECT_EQ(m.GetCurrentAction(), nullptr);
    EXPECT_EQ(m.GetUndoCount(), 1);
    EXPECT_EQ(journal.calls.back(), "drag validate");

    CtstEditAction* cancelled = Edit("cancelled", 1, 20);
    cancelled->SetReady();
    m.Perform(cancelled, false);
    EXPECT_EQ(doc[1], 20);
    // The value goes back to 12, which the committed drag had left, and the cancelled action is
    // deleted without being recorded.
    m.CancelCurrent();
    EXPECT_EQ(doc[1], 12); // undone
    EXPECT_EQ(m.GetCurrentAction(), nullptr);
    EXPECT_EQ(m.GetUndoCount(), 1);
    m.CancelCurrent(); // none: nothing
    m.CommitCurrent();
    EXPECT_EQ(journal.live.size(), 1u);
}

TEST_F(ActionManagerTest, PerformingOverAnOpenDragCommitsItFirst) {
    CqvActionManager m(100);
    CtstEditAction* drag = Edit("drag", 1, 5);
    drag->SetReady();
    m.Perform(drag, false);
    CtstEditAction* next = Edit("next", 2, 6);
    m.Perform(next, false);
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"drag", "next"}));
    EXPECT_EQ(m.GetCurrentAction(), nullptr);
    // The drag and the action that ended it are separate groups, so it takes two group undos to
    // get back to the start.
    m.UndoGroup(0, false);
    m.UndoGroup(0, false);
    EXPECT_EQ(doc[1], 0);
    EXPECT_EQ(doc[2], 0);
}

TEST_F(ActionManagerTest, AbortGroupTakesBackEveryChangeOfTheGroup) {
    CqvActionManager m(100);
    m.Perform(Edit("kept", 1, 1), false);
    m.AbortGroup(); // no group open: nothing
    EXPECT_EQ(m.GetUndoCount(), 1);

    // Two levels are open on purpose: the single abort below has to close both.
    m.BeginGroup("Drag");
    m.BeginGroup("");
    m.Perform(Edit("a", 2, 2), false);
    m.BeginSubTransaction();
    m.Perform(Edit("b", 3, 3), false);
    // Uses key 1 again, already set by "kept", so the abort must bring back 1 and not 0.
    CtstEditAction* drag = Edit("drag", 1, 9);
    drag->SetReady();
    m.Perform(drag, false);
    EXPECT_EQ(doc[1], 9);
    journal.calls.clear();
    m.AbortGroup();
    // The open drag is undone before the recorded actions, which follow from newest to oldest,
    // across the border of the sub-transaction.
    EXPECT_EQ(journal.calls, (Calls{"drag undo", "b undo", "a undo"}));
    // Undoing writes the old value 0 and does not remove the key, so keys 2 and 3 are still in the
    // map.
    EXPECT_EQ((std::map<int, int>{{1, 1}, {2, 0}, {3, 0}}), doc);
    EXPECT_EQ(m.GetCurrentAction(), nullptr);
    EXPECT_EQ(m.GetUndoCount(), 1);
    EXPECT_EQ(m.GetRedoCount(), 0);
    EXPECT_EQ(journal.live.size(), 1u);
    // Every group is closed: the next action gets a group of its own.
    m.Perform(Edit("after", 4, 4), false);
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"kept", "after"}));
}

TEST_F(ActionManagerTest, SubTransactions) {
    CqvActionManager m(100);
    m.BeginGroup("Edit");
    // Performed before any sub-transaction begins, so it carries number 0 and survives the cancel
    // below.
    m.Perform(Edit("a", 1, 1), false);
    EXPECT_EQ(m.BeginSubTransaction(), 1);
    m.Perform(Edit("b", 2, 2), false);
    m.Perform(Edit("c", 3, 3), false);
    CtstEditAction* drag = Edit("drag", 4, 4);
    drag->SetReady();
    m.Perform(drag, false);
    journal.calls.clear();
    // Takes back the open drag and the two recorded actions of the sub-transaction. They are
    // deleted and not kept for redo, while the group itself stays open.
    m.CancelSubTransaction();
    EXPECT_EQ(journal.calls, (Calls{"drag undo", "c undo", "b undo"}));
    EXPECT_EQ((std::map<int, int>{{1, 1}, {2, 0}, {3, 0}, {4, 0}}), doc);
    EXPECT_EQ(m.GetUndoCount(), 1);
    EXPECT_EQ(m.GetRedoCount(), 0);

    // The number of a cancelled sub-transaction is not used again.
    EXPECT_EQ(m.BeginSubTransaction(), 2);
    m.Perform(Edit("d", 5, 5), false);
    m.EndSubTransaction();
    m.UndoSubTransaction(0, false); // the newest action's sub-transaction, kept for redo
    EXPECT_EQ(m.GetRedoCount(), 1);
    EXPECT_EQ(doc[5], 0);
    // Finds its target from the sub number of the next action to redo, so it works although the
    // sub-transaction has ended.
    m.RedoSubTransaction();
    EXPECT_EQ(doc[5], 5);
    m.BeginGroup(""); // two groups open: no sub-transaction undo
    m.UndoSubTransaction(0, false);
    EXPECT_EQ(m.GetUndoCount(), 2);
    m.EndGroup();
    m.EndGroup();
    m.UndoSubTransaction(0, false); // no group open: nothing
    EXPECT_EQ(m.GetUndoCount(), 2);
    m.EndGroup(); // one too many: harmless
    m.Perform(Edit("alone", 6, 6), false);
    // The surplus EndGroup did not upset the nesting: "alone" still gets a group of its own, while
    // a and d share the entry "Edit".
    EXPECT_EQ(UndoTexts(m), (std::vector<std::string>{"Edit", "alone"}));
}

TEST_F(ActionManagerTest, DestructionDeletesEverythingItOwns) {
    {
        CqvActionManager m(100);
        m.Perform(Make("a"), false);
        m.Perform(Make("b"), false);
        // Leaves one action on each stack; with the drag below, the manager then owns actions in
        // all three places.
        m.Undo(1, false);
        CtstEditAction* drag = Make("drag");
        drag->SetReady();
        m.Perform(drag, false);
        m.Clear(); // the current action stays
        EXPECT_EQ(m.GetCurrentAction(), drag);
        // Clear deleted a and b. The drag is left to the manager's destructor, which the check
        // after the block confirms.
        EXPECT_EQ(journal.live.size(), 1u);
    }
    EXPECT_TRUE(journal.AllDeletedOnce());
}
