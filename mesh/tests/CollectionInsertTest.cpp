// The collection operations the mesh relies on beyond appending: insertion
// at a position and reserving room.
#include "foundation/core/CqvCollection.h"

#include <gtest/gtest.h>

TEST(CollectionForMesh, InsertAtPositionAndReserve) {
    CqvCollection<int> c;
    c.Reserve(100);
    c.Insert(0, 2);  // into an empty collection
    c.Insert(0, 1);  // at the front
    c.Insert(2, 4);  // at the end
    c.Insert(2, 3);  // in the middle: later entries move up one place
    c.Insert(99, 5); // past the end: appended
    c.Insert(-3, 0); // before the start: at the front
    ASSERT_EQ(c.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c[i], i);
    c.Seek(3);
    c.Insert(0, -1);
    EXPECT_EQ(c.GetCurrent(), 2); // the cursor keeps its value, not its entry
    const int* before = &c[0];
    for (int i = 0; i < 90; ++i)
        c.Add(i);
    EXPECT_EQ(&c[0], before); // reserved room: no reallocation
}
