/*
 * Covers a stopwatch, a reference-counted base class, a file check handler and a table of indices
 * with the map that owns such tables. Two small derived classes give the tests a view of deletions
 * and of virtual calls. The stopwatch tests sleep for real and compare with loose bounds, so they
 * depend on the machine's timing. The table tests mostly concern ownership: who frees a table, and
 * whether copies share it.
 */
#include "foundation/files/CqvCheckFileHandler.h"
#include "foundation/core/CqvSharedObject.h"
#include "foundation/core/CqvStopwatch.h"
#include "foundation/core/IndexPermutation.h"
#include "foundation/core/IndexPermutationMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

// Waits at least this long but possibly longer on a busy machine, so an upper bound on a measured
// time needs plenty of room.
void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Counts live instances so tests can see deletions.
class Shared : public CqvSharedObject {
public:
    explicit Shared(int* live) : m_live(live) { ++*m_live; }
    // A copy is one more live instance and must be counted, because its destructor will subtract
    // one.
    Shared(const Shared& other) : CqvSharedObject(other), m_live(other.m_live) { ++*m_live; }
    // Assignment creates no instance, so the live count stays as it is.
    Shared& operator=(const Shared&) = default;
    ~Shared() override { --*m_live; }

private:
    // Belongs to the test and must outlive the objects, whose destructors write to it.
    int* m_live;
};

class Handler : public CqvCheckFileHandler {
public:
    // Names the base class explicitly so that its own body runs; a plain call would recurse
    // without end.
    bool CheckFile(CqvString& path) override { return CqvCheckFileHandler::CheckFile(path); }
    bool ResolveMissingFile(CqvString& path) override {
        path = "/replacement/file.jpg";
        return true;
    }
};

} // namespace

TEST(Stopwatch, RunsAccumulateAndReset) {
    CqvStopwatch sw;
    // Has to come before timing: a stopwatch without a frequency reports zero for every time, as
    // the next test shows.
    ASSERT_TRUE(sw.InitFrequency());
    sw.Reset();
    EXPECT_EQ(sw.GetElapsed(), 0.0);
    sw.Start();
    Sleep(20);
    sw.Stop();
    const double first = sw.GetElapsed();
    // Times are in milliseconds. The bound is a little below the sleep to allow for clock
    // rounding.
    EXPECT_GE(first, 19.0);
    EXPECT_LT(first, 2000.0);
    EXPECT_EQ(sw.GetRunningTime(), 0.0); // stopped, although a start value is kept
    EXPECT_EQ(sw.GetElapsed(), first);   // and nothing runs on
    sw.Stop();                           // stopping again adds nothing
    EXPECT_EQ(sw.GetElapsed(), first);
    sw.Start();
    Sleep(20);
    EXPECT_GE(sw.GetRunningTime(), 19.0);
    sw.Stop();
    EXPECT_GE(sw.GetElapsed(), first + 19.0);
    sw.Reset();
    EXPECT_EQ(sw.GetElapsed(), 0.0);

    // Starting while running drops the part that has passed.
    sw.Start();
    Sleep(30);
    sw.Start();
    sw.Stop();
    // The 30 ms before the second Start must be missing. A bound of 25 fails if they are counted
    // and still leaves room for a slow restart.
    EXPECT_LT(sw.GetElapsed(), 25.0);
}

TEST(Stopwatch, WithoutFrequencyTimesAreZero) {
    CqvStopwatch sw;
    sw.Reset();
    sw.Start();
    Sleep(2);
    EXPECT_EQ(sw.GetRunningTime(), 0.0);
    sw.Stop();
    EXPECT_EQ(sw.GetElapsed(), 0.0);
}

TEST(Stopwatch, SplitDuration) {
    struct Case {
        int total, days, hours, minutes, seconds;
    };
    const Case cases[] = {
        {86400 + 3600 + 60 + 1, 1, 1, 1, 1},
        {0, 0, 0, 0, 0},
        {59, 0, 0, 0, 59},
        {3 * 86400 + 23 * 3600 + 59 * 60 + 59, 3, 23, 59, 59},
        {-61, 0, 0, -1, -1}, // C remainder: the sign follows the total
    };
    for (const Case& c : cases) {
        // The starting value 9 appears in no expected result, so an output that is not written is
        // noticed even where 0 is expected.
        int d = 9, h = 9, m = 9, s = 9;
        SplitDuration(d, h, m, s, c.total);
        EXPECT_EQ(d, c.days) << c.total;
        EXPECT_EQ(h, c.hours) << c.total;
        EXPECT_EQ(m, c.minutes) << c.total;
        EXPECT_EQ(s, c.seconds) << c.total;
    }
}

TEST(SharedObject, CountingAndDeletion) {
    int live = 0;
    Shared* a = new Shared(&live);
    // A new object starts with no references, not with one, so its creator has to call Retain to
    // hold it.
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_EQ(a->Retain(), 1);
    a->Retain();
    a->Retain();
    EXPECT_EQ(a->Release(), 2);
    EXPECT_EQ(live, 1);
    a->Release();
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(live, 0); // the last release deleted it

    Shared* never = new Shared(&live);
    EXPECT_EQ(never->Release(), 0); // never retained: deleted at once
    EXPECT_EQ(live, 0);

    // This object is on the stack, so it must not be released down to zero, which would delete it.
    // Its scope destroys it whatever its count is.
    Shared src(&live);
    for (int i = 0; i < 5; ++i)
        src.Retain();
    Shared copy(src);
    EXPECT_EQ(copy.GetRefCount(), 0);
    Shared other(&live);
    other.Retain();
    other.Retain();
    // The count describes who refers to the target, so assignment keeps its 2 and does not take
    // over the 5.
    other = src;
    EXPECT_EQ(other.GetRefCount(), 2);
}

TEST(CheckFileHandler, DerivedHandlers) {
    Handler h;
    CqvCheckFileHandler& base = h;
    CqvString path("/old/file.jpg");
    EXPECT_FALSE(base.CheckFile(path)); // the base body answers false
    EXPECT_TRUE(base.ResolveMissingFile(path));
    EXPECT_EQ(path, "/replacement/file.jpg");
}

TEST(IndexPermutation, ConstructionCopyAndDump) {
    // The flag chooses between entries that equal their own index and entries that are zero.
    const IndexPermutation id(4, true), zero(4, false), none;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(id.entries[i], i);
        EXPECT_EQ(zero.entries[i], 0);
    }
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.ml, -1.0);
    EXPECT_EQ(none.w, -1);
    EXPECT_EQ(none.h, -1);
    EXPECT_EQ(id.dx, 0.0);
    // A negative size is treated as an empty table.
    EXPECT_EQ(IndexPermutation(-3, true).count, 0);

    IndexPermutation t(3, true);
    t.ml = 2.5;
    t.x = 1;
    t.w = 640;
    IndexPermutation c(t);
    c.entries[0] = 99;
    EXPECT_EQ(t.entries[0], 0); // own array
    EXPECT_EQ(c.ml, 2.5);
    EXPECT_EQ(c.x, 1.0);
    EXPECT_EQ(c.w, 640);
    // Assigning from an empty table replaces the three entries held so far along with the other
    // fields.
    c = none;
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.ml, -1.0);

    std::ostringstream os;
    IndexPermutation d(2, true);
    d.entries[1] = 255;
    d.Dump(os);
    // The index is padded to three columns and the value, with its separating space, to four, so 0
    // and 255 line up.
    EXPECT_EQ(os.str(), "Size: 2\n  0   0\n  1 255\n");
}

TEST(IndexPermutation, MapOwnsItsTables) {
    IndexPermutationMap map;
    IndexPermutation* first = new IndexPermutation(2, true);
    // Insert hands the table to the map, which frees it later, so the caller must not delete it.
    auto it = IndexPermutation::Insert(map, 7, first);
    EXPECT_EQ(it->first, 7);
    EXPECT_EQ(it->second.get(), first);
    // The map already owns this pointer. Treating it as a replacement would free the table that is
    // being inserted.
    IndexPermutation::Insert(map, 7, first); // the same table again is kept
    EXPECT_EQ(map[7]->entries[1], 1);
    // A second table under the id frees the first (the sanitizer build sees a leak otherwise).
    IndexPermutation::Insert(map, 7, new IndexPermutation(3, false));
    EXPECT_EQ(map[7]->count, 3);
    IndexPermutation::Insert(map, 2, new IndexPermutation(1, true));

    // Copying the map copies the tables themselves, so a change to one map does not show in the
    // other.
    IndexPermutationMap copy(map);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_NE(copy[7].get(), map[7].get());
    copy[7]->entries[0] = 42;
    EXPECT_EQ(map[7]->entries[0], 0);

    IndexPermutationMap assigned;
    IndexPermutation::Insert(assigned, 1, new IndexPermutation(1, true));
    assigned = copy;
    // Assignment replaces the former content; it does not merge the two maps.
    EXPECT_EQ(assigned.count(1), 0u);
    EXPECT_EQ(assigned[7]->entries[0], 42);

    FreeIndexPermutation(map);
    EXPECT_TRUE(map.empty());
    // Only the tables of the emptied map are freed; the copy has its own and stays usable.
    EXPECT_EQ(copy.size(), 2u);
}
