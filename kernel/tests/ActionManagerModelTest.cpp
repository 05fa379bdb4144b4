// Random sequences of every history operation, checked after each step
// against a plain model of the document and of both stacks.
#include "kernel/data/CqvActionManager.h"

#include "TestActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// So few keys make random actions overwrite one another often; an undo in the wrong order then
// leaves a visibly wrong value.
constexpr int kKeys = 5;

// One edit as plain data: undo writes old back to key and redo writes value again. The serial ties
// it to the real action with the same creation number, and answer is the validation code that
// Record interprets.
struct ModelAction {
    int serial;
    int group, sub;
    int key, value, old;
    int answer;
};

// The history as it must behave, written as plainly as possible.
struct Model {
    std::map<int, int> doc;
    std::deque<ModelAction> undo, redo; // oldest / farthest first
    // The open drag. Its change is already in doc, but it is on neither stack until Commit.
    std::optional<ModelAction> current;
    std::uint32_t maxDepth = 6;
    // Both counters keep their value when a group or sub-transaction ends, so later actions can
    // still carry the last sub number.
    int nesting = 0, groupCounter = 0, subCounter = 0;
    bool subOpen = false;
    std::map<int, std::string> names;

    // Answer 1 empties both stacks and answer 2 leaves them alone; in both cases the new action is
    // not kept, yet its change stays in doc. Any other answer records it and ends the redo chain.
    void Record(const ModelAction& a) {
        if (a.answer == 1) {
            undo.clear();
            redo.clear();
        } else if (a.answer != 2) {
            redo.clear();
            undo.push_back(a);
            // Drops one whole group from the old end, but never the group being recorded. With
            // depth 6 and groups 1 1 2 3 4 5 on the stack, recording group 6 makes seven entries,
            // both of group 1 go and five remain.
            if (undo.size() > maxDepth && undo.front().group != a.group) {
                const int oldest = undo.front().group;
                while (!undo.empty() && undo.front().group == oldest)
                    undo.pop_front();
            }
        }
    }
    ModelAction Start(int serial, int key, int value, int answer) {
        // An open drag is recorded first, so it lies below the new action on the undo stack.
        if (current)
            Commit();
        // Outside a group an action gets a number of its own; inside one it shares the number
        // BeginGroup took.
        if (nesting == 0)
            ++groupCounter;
        // Reads doc[key] before the next line overwrites it; this is the value undo restores.
        ModelAction a{serial, groupCounter, subCounter, key, value, doc[key], answer};
        doc[key] = value;
        return a;
    }
    void Commit() {
        if (current) {
            const ModelAction a = *current;
            current.reset();
            Record(a);
        }
    }
    // Puts back the value from before the drag began, however often it moved. Neither stack
    // changes.
    void Cancel() {
        if (current) {
            doc[current->key] = current->old;
            current.reset();
        }
    }
    // The stack must not be empty; callers test that. The undone action goes to the back of redo,
    // which makes it the next one to be redone.
    void UndoOne(bool discard) {
        const ModelAction a = undo.back();
        undo.pop_back();
        doc[a.key] = a.old;
        if (!discard)
            redo.push_back(a);
    }
    // Goes straight back onto the undo stack, past Record: a redo neither consults the answer nor
    // trims to the depth, so the stack may grow beyond maxDepth.
    void RedoOne() {
        const ModelAction a = redo.back();
        redo.pop_back();
        doc[a.key] = a.value;
        undo.push_back(a);
    }
    // 0 stands for the newest group. A number that is not on top ends the loop at once and changes
    // nothing.
    void UndoGroup(int g, bool discard) {
        if (undo.empty())
            return;
        if (g == 0)
            g = undo.back().group;
        while (!undo.empty() && undo.back().group == g)
            UndoOne(discard);
    }
    // Works only while exactly one group is open; 0 stands for the sub-transaction of the newest
    // action.
    void UndoSub(int s, bool discard) {
        if (undo.empty() || nesting != 1)
            return;
        if (s == 0)
            s = undo.back().sub;
        // The group test is needed because a new group does not reset the sub number. If group 2
        // ended with sub 1, actions of group 3 also carry 1 until the next sub-transaction begins,
        // and the loop would otherwise run on into group 2.
        while (!undo.empty() && undo.back().sub == s && undo.back().group == groupCounter)
            UndoOne(discard);
    }
    // Only the outermost level takes a new number. Nested levels share it, so the first non-empty
    // name given at any level names the whole group.
    void BeginGroup(const std::string& name) {
        if (nesting == 0)
            ++groupCounter;
        ++nesting;
        if (!name.empty() && !names.count(groupCounter))
            names[groupCounter] = name;
    }
    void AbortGroup() {
        if (nesting == 0)
            return;
        // The drag is the newest change and is not on the stack, so it has to be taken back before
        // the recorded ones.
        Cancel();
        nesting = 0;
        subOpen = false;
        // Passes the number and not 0: if the group has recorded nothing, 0 would pick the group
        // before it and discard that instead.
        UndoGroup(groupCounter, true);
    }
    // Takes back the open drag first, then the recorded actions of the latest sub-transaction.
    // UndoSub still demands exactly one open group; otherwise only the drag is undone.
    void CancelSub() {
        subOpen = false;
        Cancel();
        UndoSub(subCounter, true);
    }
    // Cuts single actions from the front, unlike Record, so a group may lose its older part. On
    // the redo stack the front holds the actions farthest from being redone.
    void SetMaxDepth(std::uint32_t n) {
        while (undo.size() > n)
            undo.pop_front();
        while (redo.size() > n)
            redo.pop_front();
        maxDepth = n;
    }
    // The names must go together with the counter: numbering starts again, and a new group 1 would
    // otherwise show an old name. The document, the open drag and the depth stay.
    void Clear() {
        groupCounter = subCounter = nesting = 0;
        subOpen = false;
        names.clear();
        undo.clear();
        redo.clear();
    }

    // One text per run of neighbours with the same group number: a0 in group 1 and a1, a2 in group
    // 2 give "a0" and "a1 + a2". A named group shows its name instead.
    std::vector<std::string> Texts(const std::deque<ModelAction>& stack) const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < stack.size();) {
            std::size_t end = i;
            std::string joined;
            while (end < stack.size() && stack[end].group == stack[i].group) {
                joined += (end == i ? "" : " + ") + Name(stack[end].serial);
                ++end;
            }
            const auto name = names.find(stack[i].group);
            out.push_back(name != names.end() ? name->second : joined);
            i = end;
        }
        return out;
    }
    // The serials the manager must still own: those on both stacks and the open drag.
    std::set<int> Alive() const {
        std::set<int> alive;
        for (const auto& a : undo)
            alive.insert(a.serial);
        for (const auto& a : redo)
            alive.insert(a.serial);
        if (current)
            alive.insert(current->serial);
        return alive;
    }
    static std::string Name(int serial) { return "a" + std::to_string(serial); }
};

// The limit -1 asks for the full list.
std::vector<std::string> Texts(const CqvActionManager& m, bool undo) {
    std::vector<CqvString> labels;
    if (undo)
        m.ListUndoLabels(labels, -1);
    else
        m.ListRedoLabels(labels, -1);
    std::vector<std::string> out;
    for (const CqvString& l : labels)
        out.emplace_back(l.ToCharString());
    return out;
}

// Runs one sequence on the manager and the model side by side. A failed ASSERT returns from here
// at once, since later steps would only repeat the same difference.
void RunSequence(unsigned seed, int steps) {
    std::mt19937 rng(seed);
    // A plain remainder and no standard distribution, whose results may differ between libraries;
    // a seed thus gives the same numbers everywhere.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Of twenty draws, one answers 1 (clear the history), three answer 2 (drop the action) and
    // sixteen answer 0 (keep it).
    auto answer = [&] {
        const int r = pick(20);
        return r == 0 ? 1 : r < 4 ? 2 : 0;
    };

    // The journal and the document are declared outside the manager's block because the actions
    // point to both and are still deleted in the manager's destructor.
    ActionJournal journal;
    Model model;
    std::map<int, int> doc;
    // Both maps get the same keys at the start; a key missing from one of them would make the
    // comparison fail even where the values agree.
    for (int k = 0; k < kKeys; ++k)
        doc[k] = model.doc[k] = 0;
    // The name uses journal.created before the constructor runs, so it carries the serial this
    // action is about to get.
    auto make = [&](int key, int value, int answerCode) {
        auto* a = new CtstEditAction(&journal, Model::Name(journal.created), &doc, key, value);
        a->logCalls = false;
        a->answer = answerCode;
        return a;
    };

    {
        CqvActionManager manager(model.maxDepth);
        for (int step = 0; step < steps; ++step) {
            const int op = pick(22);
            const int key = pick(kKeys);
            const int value = pick(1000) + 1;
            std::string what;
            switch (op) {
            case 0:
            case 1:
            case 2: { // a recorded action
                what = "perform";
                const int code = answer();
                // Must be read before make, which moves the creation count on.
                const int serial = journal.created;
                manager.Perform(make(key, value, code), false);
                model.Record(model.Start(serial, key, value, code));
                break;
            }
            case 3: { // an immediate action
                what = "immediate";
                // The model changes only the document here: an immediate action takes no group
                // number, ignores its answer and leaves an open drag open.
                manager.Perform(make(key, value, answer()), true);
                model.doc[key] = value;
                break;
            }
            case 4: { // a drag begins
                what = "drag";
                const int code = answer();
                const int serial = journal.created;
                CtstEditAction* a = make(key, value, code);
                // A ready action stays current after Perform instead of being recorded.
                a->SetReady();
                manager.Perform(a, false);
                model.current = model.Start(serial, key, value, code);
                break;
            }
            case 5: // the drag moves
                what = "move";
                // Performs the same object again. The cast gives null when no drag is open, and
                // the model's own test below must then agree.
                if (auto* a = dynamic_cast<CtstEditAction*>(manager.GetCurrentAction())) {
                    a->SetValue(value);
                    manager.Perform(a, false);
                }
                if (model.current) {
                    // Only value moves on; old keeps what was there when the drag began, so one
                    // undo takes back all its moves.
                    model.current->value = value;
                    model.doc[model.current->key] = value;
                }
                break;
            case 6:
                what = "commit";
                manager.CommitCurrent();
                model.Commit();
                break;
            case 7:
                what = "cancel";
                manager.CancelCurrent();
                model.Cancel();
                break;
            case 8: { // groups, sometimes named, nested up to three deep
                // Leaves what empty, which makes the step skip the checks below; nothing was done.
                if (model.nesting >= 3)
                    break;
                what = "begin group";
                const std::string name = pick(3) == 0 ? "G" + std::to_string(pick(100)) : "";
                manager.BeginGroup(CqvString(name));
                model.BeginGroup(name);
                break;
            }
            case 9:
            case 10:
                what = "end group";
                manager.EndGroup();
                // An end without an open group must be harmless, so the level never goes below
                // zero.
                if (model.nesting > 0)
                    --model.nesting;
                break;
            case 11:
                what = "abort group";
                manager.AbortGroup();
                model.AbortGroup();
                break;
            case 12: {
                what = "begin sub";
                const int number = manager.BeginSubTransaction();
                model.subOpen = true;
                // This also advances the model's counter, so it is more than a check and has to
                // stay.
                ASSERT_EQ(number, ++model.subCounter);
                break;
            }
            case 13:
                what = "end sub";
                manager.EndSubTransaction();
                model.subOpen = false;
                break;
            case 14:
                what = "cancel sub";
                manager.CancelSubTransaction();
                model.CancelSub();
                break;
            case 15: {
                what = "undo n";
                const int n = pick(3);
                const bool discard = pick(4) == 0;
                manager.Undo(n, discard);
                // Counts single actions and ignores group borders; a count larger than the stack
                // stops when it is empty.
                for (int i = 0; i < n && !model.undo.empty(); ++i)
                    model.UndoOne(discard);
                break;
            }
            case 16:
                what = "undo group";
                manager.UndoGroup(0, false);
                model.UndoGroup(0, false);
                break;
            case 17:
                what = "undo sub";
                manager.UndoSubTransaction(0, false);
                model.UndoSub(0, false);
                break;
            case 18: {
                what = "redo n";
                const int n = pick(3);
                manager.Redo(n);
                for (int i = 0; i < n && !model.redo.empty(); ++i)
                    model.RedoOne();
                break;
            }
            case 19:
                what = "redo group";
                manager.RedoGroup();
                if (!model.redo.empty()) {
                    const int g = model.redo.back().group;
                    while (!model.redo.empty() && model.redo.back().group == g)
                        model.RedoOne();
                }
                break;
            case 20:
                what = "redo sub";
                manager.RedoSubTransaction();
                // Compares the sub number alone, without the group and nesting tests of UndoSub,
                // so a redo may run across several groups that share a number.
                if (!model.redo.empty()) {
                    const int s = model.redo.back().sub;
                    while (!model.redo.empty() && model.redo.back().sub == s)
                        model.RedoOne();
                }
                break;
            case 21: { // depth changes, now and then a full clear
                if (pick(6) == 0) {
                    what = "clear";
                    manager.Clear();
                    model.Clear();
                } else {
                    what = "depth";
                    // Gives 0 to 8. Depth 0 empties both stacks, yet the next recorded action
                    // stays, because Record never drops the group it is recording.
                    const auto n = static_cast<std::uint32_t>(pick(9));
                    manager.SetMaxDepth(n);
                    model.SetMaxDepth(n);
                }
                break;
            }
            }
            if (what.empty())
                continue;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << " " << what);
            ASSERT_EQ(doc, model.doc);
            ASSERT_EQ(Texts(manager, true), model.Texts(model.undo));
            ASSERT_EQ(Texts(manager, false), model.Texts(model.redo));
            ASSERT_EQ(manager.GetUndoCount(), static_cast<int>(model.undo.size()));
            ASSERT_EQ(manager.GetRedoCount(), static_cast<int>(model.redo.size()));
            const auto* current = dynamic_cast<const CtstEditAction*>(manager.GetCurrentAction());
            ASSERT_EQ(current != nullptr, model.current.has_value());
            if (current) {
                ASSERT_EQ(current->GetSerial(), model.current->serial);
            }
            ASSERT_EQ(journal.live, model.Alive()); // nothing leaked, nothing freed early
        }
    }
    // Checked after the manager is gone, so the actions it still held at the end are counted too.
    EXPECT_TRUE(journal.AllDeletedOnce()) << "seed " << seed;
}

} // namespace

TEST(ActionManagerModel, RandomOperationSequences) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        RunSequence(seed, 250);
        // A fatal failure only leaves RunSequence, not this loop; without the test the remaining
        // seeds would run on and bury the first report.
        if (testing::Test::HasFatalFailure())
            return;
    }
}
