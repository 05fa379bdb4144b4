// Random runs of object additions and deletions with undo and redo, checked
// after every step against a plain model of which ids the document holds,
// how its groups are linked, and which entities must still be alive.
#include "CountingEntities.h"
#include "SceneKernelDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// One history entry of the model. Do fills the two former fields for a delete, so that Undo can
// relink the root; select matters for adds only.
struct Op {
    bool add = true;
    std::int32_t root = 0; // 0: a delete of an id that names nothing
    std::int32_t formerParent = 0;
    std::size_t formerIndex = 0;
    bool select = false;
};

// What the document should look like; ids are assigned by the database and
// read from the objects once, right after their addition.
struct Model {
    std::set<std::int32_t> inDocument;
    // Links stay in place for ids outside the document, so a deleted group still leads to its
    // descendants when an undo or Held asks for them.
    std::map<std::int32_t, std::vector<std::int32_t>> children;
    std::map<std::int32_t, std::int32_t> parent; // 0: a root
    std::deque<Op> undo, redo;                   // undo: oldest first; redo: next at the back

    // Appends the id itself and then its descendants, depth first. It doesn't clear out, which
    // lets Held gather several subtrees in one vector.
    void Subtree(std::int32_t id, std::vector<std::int32_t>& out) const {
        out.push_back(id);
        const auto found = children.find(id);
        if (found != children.end())
            for (std::int32_t child : found->second)
                Subtree(child, out);
    }
    // Serves both the first run and a redo. An add expects its links to be in children already; a
    // delete notes its place anew each time, because the siblings are read at that moment.
    void Do(Op& op) {
        if (op.root == 0)
            return;
        std::vector<std::int32_t> ids;
        Subtree(op.root, ids);
        if (op.add) {
            inDocument.insert(ids.begin(), ids.end());
            return;
        }
        op.formerParent = parent[op.root];
        // Cuts the root out of its group and leaves the links below it alone. With siblings 7, 8,
        // 9, deleting 8 stores index 1 and leaves 7, 9.
        if (op.formerParent != 0) {
            auto& siblings = children[op.formerParent];
            const auto at = std::find(siblings.begin(), siblings.end(), op.root);
            op.formerIndex = static_cast<std::size_t>(at - siblings.begin());
            siblings.erase(at);
            parent[op.root] = 0;
        }
        for (std::int32_t id : ids)
            inDocument.erase(id);
    }
    void Undo(const Op& op) {
        if (op.root == 0)
            return;
        if (!op.add && op.formerParent != 0) {
            auto& siblings = children[op.formerParent];
            // Inserting at the stored index restores the order, not just the membership: 8 goes
            // back to index 1 between 7 and 9. The min keeps the iterator within the vector.
            siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(op.formerIndex, siblings.size())),
                            op.root);
            parent[op.root] = op.formerParent;
        }
        std::vector<std::int32_t> ids;
        Subtree(op.root, ids);
        for (std::int32_t id : ids) {
            if (op.add)
                inDocument.erase(id);
            else
                inDocument.insert(id);
        }
    }
    // Ids outside the document that an action of the history still holds.
    std::set<std::int32_t> Held() const {
        // A done delete holds what it took out, and an undone add holds what it would put back.
        // Done adds and undone deletes are left out, since their objects are in the document or
        // belong to another entry.
        std::set<std::int32_t> held;
        std::vector<std::int32_t> ids;
        for (const Op& op : undo)
            if (!op.add && op.root != 0)
                Subtree(op.root, ids);
        for (const Op& op : redo)
            if (op.add)
                Subtree(op.root, ids);
        held.insert(ids.begin(), ids.end());
        return held;
    }
};

class ModelRun {
public:
    // The depth given to the document is the one Record trims the model to; with different values
    // the undo counts would drift apart.
    ModelRun(unsigned seed, std::uint32_t depth) : m_random(seed), m_depth(depth) {
        m_doc->Actions().SetMaxDepth(depth);
    }
    ~ModelRun() = default;

    void Step() {
        // Shares per hundred are 35 adds, 25 deletes, 20 undos and 20 redos. An empty document
        // always gets an add, because Delete draws from inDocument and Roll needs at least one
        // value to choose from.
        const int roll = Roll(100);
        if (roll < 35 || m_model.inDocument.empty())
            Add();
        else if (roll < 60)
            Delete();
        else if (roll < 80)
            Undo();
        else
            Redo();
    }

    // The assertions return from this method alone, so the caller has to look for a fatal failure
    // before it takes another step.
    void Check() {
        ASSERT_EQ(m_doc->EntityIds(), m_model.inDocument);
        for (std::int32_t id : m_model.inDocument) {
            // Pointers of deleted entities remain in m_objects, so look up only ids that the
            // document holds before following one.
            CsgTransformed* object = m_objects.at(id);
            ASSERT_EQ(m_doc->Database().GetEntity(id), object);
            std::vector<std::int32_t> children;
            if (auto* group = dynamic_cast<CsgGroup*>(object))
                for (int i = 0; i < group->GetChildCount(); ++i)
                    children.push_back(group->GetChild(i)->GetId());
            // Compares vectors, so a child put back at the wrong index fails as surely as a
            // missing one.
            ASSERT_EQ(children, m_model.children[id]) << id;
            const std::int32_t parent = object->IsRoot() ? 0 : object->GetParent()->GetId();
            ASSERT_EQ(parent, m_model.parent[id]) << id;
        }
        // Alive: in the document or held by an action; every other entity
        // was deleted exactly once.
        const std::set<std::int32_t> held = m_model.Held();
        for (const auto& [id, serial] : m_serials) {
            const bool alive = m_model.inDocument.count(id) != 0 || held.count(id) != 0;
            ASSERT_EQ(m_ledger.Deaths(serial), alive ? 0 : 1) << id;
        }
        ASSERT_EQ(m_doc->Actions().GetUndoCount(), static_cast<int>(m_model.undo.size()));
        ASSERT_EQ(m_doc->Actions().GetRedoCount(), static_cast<int>(m_model.redo.size()));
        for (std::int32_t id : m_doc->SelectedIds())
            ASSERT_EQ(m_model.inDocument.count(id), 1u);
        // Set only when the last step added or redid an object with selection. It is cleared below
        // so that a later delete or undo isn't held to it.
        if (m_selectedAfter != 0) {
            ASSERT_EQ(m_doc->SelectedIds(), std::set<std::int32_t>{m_selectedAfter});
        }
        m_selectedAfter = 0;
    }

    // Deletes the document; afterwards every entity ever made is dead once.
    void Finish() {
        m_doc.reset();
        // m_serials has one entry per id, so the counts agree only if no two entities of the run
        // were given the same id.
        EXPECT_EQ(m_ledger.BornCount(), static_cast<int>(m_serials.size()));
        EXPECT_TRUE(m_ledger.AllDeadOnce());
    }

private:
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // A leaf, or a group with up to three children, nested at most three deep.
    CsgTransformed* MakeTree(int depth, std::vector<std::pair<CsgTransformed*, CsgTransformed*>>& links) {
        // The root is depth 0, and anything at depth 3 is a leaf, which ends the recursion. Above
        // that, one roll in three gives a leaf.
        if (depth >= 3 || Roll(3) == 0)
            return new CountedObject(m_ledger);
        auto* group = new CountedGroup(m_ledger);
        for (int n = Roll(4); n > 0; --n) {
            CsgTransformed* child = MakeTree(depth + 1, links);
            child->SetParent(group);
            // Pointers are kept because the ids aren't read until the tree has been added. Links
            // of one group appear in the order its children were attached.
            links.emplace_back(group, child);
        }
        return group;
    }

    void Record(Op op) {
        // Do runs before the push, so the stored copy carries the former parent and index that
        // Undo will need.
        m_model.Do(op);
        // A new action empties the redo history; the oldest action falls
        // off beyond the depth.
        m_model.redo.clear();
        m_model.undo.push_back(op);
        // One entry is added at a time, so dropping one is enough. Undo and Redo merely move
        // entries between the two lists, so their total stays within the depth and needs no
        // trimming there.
        if (m_model.undo.size() > m_depth)
            m_model.undo.pop_front();
    }

    void Add() {
        std::vector<std::pair<CsgTransformed*, CsgTransformed*>> links;
        CsgTransformed* root = MakeTree(0, links);
        Op op;
        op.select = Roll(2) == 0;
        m_doc->kernel.AddObject(root, op.select, true);
        op.root = root->GetId();
        m_objects[op.root] = root;
        m_serials[op.root] = Serial(root);
        m_model.children[op.root];
        m_model.parent[op.root] = 0;
        for (const auto& [group, child] : links) {
            m_objects[child->GetId()] = child;
            m_serials[child->GetId()] = Serial(child);
            m_model.children[group->GetId()].push_back(child->GetId());
            m_model.children[child->GetId()];
            m_model.parent[child->GetId()] = group->GetId();
        }
        // Has to follow the loop: Record walks children to find the ids to insert, and would enter
        // the root alone if the links were still missing.
        Record(op);
        if (op.select)
            m_selectedAfter = op.root;
    }

    void Delete() {
        Op op;
        op.add = false;
        // One delete in twenty aims at an id that names nothing. op.root then stays 0, yet the
        // entry is recorded, as the document also counts such an action in its history.
        if (Roll(20) != 0) {
            auto it = m_model.inDocument.begin();
            std::advance(it, Roll(static_cast<int>(m_model.inDocument.size())));
            op.root = *it;
        }
        m_doc->kernel.DeleteObject(op.root != 0 ? op.root : (kEntityKind << kElementCounterBits) | 0xFFFFF);
        Record(op);
    }

    void Undo() {
        if (m_model.undo.empty())
            return;
        m_doc->Actions().Undo(1, false);
        m_model.Undo(m_model.undo.back());
        m_model.redo.push_back(m_model.undo.back());
        m_model.undo.pop_back();
    }

    void Redo() {
        if (m_model.redo.empty())
            return;
        m_doc->Actions().Redo(1);
        // Works on a copy, since Do may rewrite the former place; the updated copy is what goes
        // back to the undo list.
        Op op = m_model.redo.back();
        m_model.redo.pop_back();
        m_model.Do(op);
        m_model.undo.push_back(op);
        if (op.add && op.select)
            m_selectedAfter = op.root;
    }

    static int Serial(CsgTransformed* object) {
        if (auto* group = dynamic_cast<CountedGroup*>(object))
            return group->Serial();
        // The cast holds because MakeTree creates just these two kinds, and groups were handled
        // above.
        return static_cast<CountedObject*>(object)->Serial();
    }

    std::mt19937 m_random;
    std::uint32_t m_depth;
    // Declared before the document and so destroyed after it, which lets entities deleted with the
    // document still report here.
    DestructionLedger m_ledger;
    std::unique_ptr<SceneKernelDocument> m_doc = std::make_unique<SceneKernelDocument>();
    Model m_model;
    std::map<std::int32_t, CsgTransformed*> m_objects;
    std::map<std::int32_t, int> m_serials;
    std::int32_t m_selectedAfter = 0;
};

} // namespace

TEST(ObjectActionsModel, SeededRunsMatchThePlainModel) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Depths run from 1 to 6, four seeds each: seed 1 gives 2, seed 5 gives 6 and seed 6 gives
        // 1.
        ModelRun run(seed, 1 + seed % 6);
        for (int step = 0; step < 250; ++step) {
            SCOPED_TRACE(step);
            run.Step();
            run.Check();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        run.Finish();
    }
}
