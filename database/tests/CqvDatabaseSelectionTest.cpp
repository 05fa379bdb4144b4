/*
 * Checks how a document keeps one selection queue per element kind, along with the active kind,
 * the entities' selected flags and the modified flag. A table drives most of it: every case runs
 * its operations on a fresh document and is then compared with the expected state as a whole. Kind
 * 1 holds shots and kind 4 entities, and 0 means that no kind is active. Separate tests cover
 * kinds without a selection and the frame range.
 */
#include "database/document/CqvDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Three shots a, b, c and three entities e1, e2, e3, nothing selected and
// the modified flag clear.
struct Document {
    // The elements are added with false as the last argument, which keeps the modified flag clear,
    // so a flag found later comes from the operations under test.
    Document() {
        a = db.AddShot(new CqvShot, false);
        b = db.AddShot(new CqvShot, false);
        c = db.AddShot(new CqvShot, false);
        e1 = db.AddEntity(new CqvEntity, false);
        e2 = db.AddEntity(new CqvEntity, false);
        e3 = db.AddEntity(new CqvEntity, false);
    }
    std::vector<std::int32_t> Queue(int kind) {
        std::vector<std::int32_t> ids;
        // Walks from the front, so the result lists the id added last first.
        for (CqvDequeIterator<std::int32_t> it = db.GetSelection(kind); !it.IsDone(); it.Next())
            ids.push_back(*it.GetCurrent());
        return ids;
    }
    std::vector<bool> EntityFlags() {
        return {db.GetEntity(e1)->IsSelected(), db.GetEntity(e2)->IsSelected(),
                db.GetEntity(e3)->IsSelected()};
    }

    CqvDatabase db{true};
    std::int32_t a, b, c, e1, e2, e3;
};

TEST(DatabaseSelection, Cases) {
    using Ops = std::function<void(Document&)>;
    struct Case {
        const char* what;
        Ops run;
        int active;
        std::vector<char> shots; // 'a', 'b', 'c' front to back
        std::vector<int> entities;
        std::vector<bool> flags;
        bool modified;
    };
    const Case cases[] = {
        {"adding a, b, c walks c, b, a",
         [](Document& d) {
             // Each addition goes to the front of the queue, which is why the walk gives the
             // reverse of the order of the calls.
             d.db.AddToSelection(d.a);
             d.db.AddToSelection(d.b);
             d.db.AddToSelection(d.c);
         },
         1,
         {'c', 'b', 'a'},
         {},
         {false, false, false},
         true},
        {"toggling b twice brings it to the front",
         [](Document& d) {
             d.db.AddToSelection(d.a);
             d.db.AddToSelection(d.b);
             d.db.AddToSelection(d.c);
             // The additions have marked the document, so the flag is cleared here to show what
             // the toggles do on their own. Many cases below do the same.
             d.db.SetModified(false);
             // The queue is c, b, a. The first toggle takes b out, leaving c, a, and the second
             // puts it in at the front: b, c, a.
             d.db.ToggleSelection(d.b);
             d.db.ToggleSelection(d.b);
         },
         1,
         {'b', 'c', 'a'},
         {},
         {false, false, false},
         true},
        {"toggling an unselected id twice leaves the queue as it was",
         [](Document& d) {
             d.db.AddToSelection(d.a);
             d.db.SetModified(false);
             // The first toggle adds c before a and the second removes it again. The document
             // counts as modified even though the queue ends as it began.
             d.db.ToggleSelection(d.c);
             d.db.ToggleSelection(d.c);
         },
         1,
         {'a'},
         {},
         {false, false, false},
         true},
        {"selecting the only selected id makes its kind active, nothing more",
         [](Document& d) {
             d.db.Select(d.a);
             d.db.Select(d.e1);
             d.db.SetModified(false);
             // Selecting e1 made kind 4 active. Shot a is already the whole selection of its kind,
             // so this call moves the active kind back to 1 and does not mark the document.
             d.db.Select(d.a);
         },
         1,
         {'a'},
         {1},
         {true, false, false},
         false},
        {"adding a selected id changes only the active kind",
         [](Document& d) {
             d.db.AddToSelection(d.a);
             d.db.AddToSelection(d.e2);
             d.db.SetModified(false);
             // An id is never queued twice: a stays where it is, and only the active kind goes
             // from 4 to 1.
             d.db.AddToSelection(d.a);
         },
         1,
         {'a'},
         {2},
         {false, true, false},
         false},
        {"select replaces the selection of its kind only",
         [](Document& d) {
             d.db.AddToSelection(d.e1);
             d.db.AddToSelection(d.e2);
             d.db.AddToSelection(d.a);
             // Both e1 and e2 leave the queue and lose their flags, while shot a, being of another
             // kind, stays selected.
             d.db.Select(d.e3);
         },
         4,
         {'a'},
         {3},
         {false, false, true},
         true},
        {"selecting a shot leaves the entities' flags",
         [](Document& d) {
             d.db.Select(d.e1);
             // Kind 4 is no longer active but keeps its queue, so e1 still carries its flag.
             d.db.Select(d.b);
         },
         1,
         {'b'},
         {1},
         {true, false, false},
         true},
        {"removing the only id of the active kind keeps the kind",
         [](Document& d) {
             d.db.Select(d.e2);
             d.db.SetModified(false);
             // An empty queue does not reset the active kind; it stays 4 until something else is
             // selected or the kind is cleared.
             d.db.RemoveFromSelection(d.e2);
         },
         4,
         {},
         {},
         {false, false, false},
         true},
        {"removing an unselected id changes nothing",
         [](Document& d) {
             d.db.Select(d.c);
             d.db.SetModified(false);
             // Shot a is not in the queue, so neither the queue nor the modified flag may change.
             d.db.RemoveFromSelection(d.a);
         },
         1,
         {'c'},
         {},
         {false, false, false},
         false},
        {"removing an entity from the database unselects it",
         [](Document& d) {
             d.db.AddToSelection(d.e1);
             d.db.AddToSelection(d.e2);
             d.db.SetModified(false);
             // False asks for no marking, yet the document ends up modified, because taking e2 out
             // also changed the selection.
             CqvEntity* removed = d.db.RemoveEntity(d.e2, false);
             EXPECT_FALSE(removed->IsSelected());
             // The removed entity belongs to the caller. It goes back under its old id because the
             // flags of all three entities are read afterwards; if the insertion is refused, it
             // has to be deleted here.
             if (!d.db.InsertEntity(removed, d.e2, false))
                 delete removed;
         },
         4,
         {},
         {1},
         {true, false, false},
         true},
        {"clearing kind 4 while shots are active",
         [](Document& d) {
             d.db.Select(d.e1);
             d.db.Select(d.a);
             d.db.SetModified(false);
             // Clearing a kind that is not active empties its queue and drops the entity flags,
             // but the active kind remains 1.
             d.db.ClearSelection(4);
         },
         1,
         {'a'},
         {},
         {false, false, false},
         true},
        {"clearing the active kind",
         [](Document& d) {
             d.db.Select(d.e1);
             d.db.Select(d.a);
             d.db.SetModified(false);
             // Clearing the active kind sets it to 0. Kind 4 still has e1 selected but does not
             // become active in its place.
             d.db.ClearSelection(1);
         },
         0,
         {},
         {1},
         {true, false, false},
         true},
        {"clearing an empty kind marks nothing",
         [](Document& d) {
             d.db.Select(d.a);
             d.db.SetModified(false);
             // Nothing of kind 7 was selected, so there is no change to record and shots stay
             // active.
             d.db.ClearSelection(7);
         },
         1,
         {'a'},
         {},
         {false, false, false},
         false},
        {"clearing every kind",
         [](Document& d) {
             d.db.Select(d.e1);
             d.db.AddToSelection(d.e3);
             d.db.Select(d.a);
             d.db.SetModified(false);
             // Without an argument every kind is emptied, including the inactive one that holds e1
             // and e3.
             d.db.ClearSelection();
         },
         0,
         {},
         {},
         {false, false, false},
         true},
        {"clearing every kind with nothing selected marks nothing",
         [](Document& d) {
             d.db.Select(d.a);
             // This leaves kind 1 active with an empty queue. Clearing then resets the kind to 0,
             // but as no id was dropped the document stays unmarked.
             d.db.RemoveFromSelection(d.a);
             d.db.SetModified(false);
             d.db.ClearSelection();
         },
         0,
         {},
         {},
         {false, false, false},
         false},
    };
    for (const Case& c : cases) {
        Document d;
        c.run(d);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(d.db.GetActiveSelectionKind(), c.active);
        // This has to hold for 0 as well, which the cases that clear the active kind expect.
        EXPECT_TRUE(d.db.IsSelectionKind(c.active));
        std::vector<std::int32_t> shots;
        // The table names elements by letter and number because their ids are known only after the
        // document has been built.
        for (char s : c.shots)
            shots.push_back(s == 'a' ? d.a : s == 'b' ? d.b : d.c);
        std::vector<std::int32_t> entities;
        for (int e : c.entities)
            entities.push_back(e == 1 ? d.e1 : e == 2 ? d.e2 : d.e3);
        EXPECT_EQ(d.db.HasSelection(1), !shots.empty());
        EXPECT_EQ(d.db.HasSelection(4), !entities.empty());
        EXPECT_EQ(d.Queue(1), shots);
        EXPECT_EQ(d.Queue(4), entities);
        EXPECT_EQ(d.EntityFlags(), c.flags);
        EXPECT_EQ(d.db.IsModified(), c.modified);
        for (std::int32_t id : shots) {
            EXPECT_TRUE(d.db.IsSelected(id));
            // An id can be selected without being in the active selection; the two answers agree
            // only for the kind that is active.
            EXPECT_EQ(d.db.IsInActiveSelection(id), c.active == 1);
        }
        for (std::int32_t id : entities) {
            EXPECT_TRUE(d.db.IsSelected(id));
            EXPECT_EQ(d.db.IsInActiveSelection(id), c.active == 4);
        }
    }
}

TEST(DatabaseSelection, ActiveSelectionAndUnusedKinds) {
    Document d;
    // Kind 2 has no selection and -1 is no kind at all; both are answered as empty instead of
    // being refused.
    EXPECT_FALSE(d.db.HasSelection(2));
    EXPECT_FALSE(d.db.HasSelection(-1));
    EXPECT_TRUE(d.db.GetSelection(2).IsDone());
    EXPECT_EQ(d.db.GetSelection(2).GetCount(), 0);
    EXPECT_TRUE(d.db.GetActiveSelection().IsDone());
    EXPECT_FALSE(d.db.IsModified()) << "reads never mark the document";

    d.db.AddToSelection(d.e1);
    d.db.AddToSelection(d.b);
    CqvDequeIterator<std::int32_t> active = d.db.GetActiveSelection();
    ASSERT_FALSE(active.IsDone());
    EXPECT_EQ(*active.GetCurrent(), d.b);
    EXPECT_FALSE(d.db.IsInActiveSelection(d.e1));
    EXPECT_TRUE(d.db.IsSelected(d.e1));
    // An id that names no element is filed under its kind all the same.
    d.db.AddToSelection((7 << 24) | 5);
    EXPECT_TRUE(d.db.HasSelection(7));
    EXPECT_EQ(d.db.GetActiveSelectionKind(), 7);
}

TEST(DatabaseSelection, FrameRange) {
    // Limits given in the wrong order are swapped. Two equal limits do not set a range: they move
    // the current frame there and keep the old range, as 5, 5 does. A real range leaves the
    // current frame alone even when it falls outside, as 2 does for 3 to 12.
    struct Case {
        int a, b;
        int first, last, current;
    };
    // Each starts from the range (1, 8) and the current frame 2.
    const Case cases[] = {
        {12, 3, 3, 12, 2},
        {3, 12, 3, 12, 2},
        {5, 5, 1, 8, 5},
        {-4, 0, -4, 0, 2},
    };
    for (const Case& c : cases) {
        CqvDatabase db(true);
        db.SetFrameRange(1, 8);
        db.SetCurrentFrame(2);
        db.SetFrameRange(c.a, c.b);
        int first = 0;
        int last = 0;
        db.GetFrameRange(first, last);
        EXPECT_EQ(first, c.first) << c.a << ", " << c.b;
        EXPECT_EQ(last, c.last) << c.a << ", " << c.b;
        EXPECT_EQ(db.GetFrameRange(), std::make_pair(c.first, c.last));
        EXPECT_EQ(db.GetCurrentFrame(), c.current);
        // Neither the frame range nor the current frame counts as a change to the document.
        EXPECT_FALSE(db.IsModified());
    }
}

} // namespace
