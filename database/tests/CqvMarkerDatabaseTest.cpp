/*
 * Tests the marker store, which keeps its items under four integer keys in four sort orders joined
 * by links. Small helpers rebuild key tuples from the links, check the structure and compare the
 * content with a std::multimap that receives the same edits. A long random run uses these helpers
 * after each step, and the fixed cases after it cover sorting, duplicates, growth and shrinking,
 * locator ranges and failing allocations. Insert may leave the array unsorted until a lookup sorts
 * it, so the checks depend on what IsSorted reports.
 */
#include "database/shots/CqvMarkerDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Keys = std::array<int, 4>;

struct Value {
    double x = 0, y = 0, cs = 0, residual = 0;
    // Comparison is exact in all four fields. The ordering exists so that pairs of keys and values
    // can be sorted when the array itself is unsorted.
    bool operator==(const Value&) const = default;
    auto operator<=>(const Value&) const = default;
};

CqvMarker MakeMarker(const Value& v) {
    CqvMarker m(v.x, v.y);
    m.cs = v.cs;
    m.residual = v.residual;
    return m;
}

Value ValueOf(const CqvMarker& m) {
    return {m.x, m.y, m.cs, m.residual};
}

using Array = CqvMultiDimArray<CqvMarker>;

// The keys of the item at position p of order d, read through the links.
Keys KeysAt(const Array& a, int d, int p) {
    Keys k{};
    for (int i = 0; i < 4; ++i) {
        // Order e stores just key e, and its link gives the position of the same item in order e +
        // 1, wrapping from 3 to 0. Starting in order 3, the keys are therefore read as 3, 0, 1, 2.
        // The link followed last leads back to the starting position.
        const int e = (d + i) % 4;
        k[e] = a.GetKeys(e)[p];
        p = a.GetLinks(e)[p];
    }
    return k;
}

// The rotated tuple that order d sorts by, most significant first.
Keys Rotated(const Keys& k, int d) {
    // Key d ends up least significant: order 3 compares keys 0, 1, 2, 3 and order 2 compares 3, 0,
    // 1, 2. Items that agree in the other three keys thus stand together, ascending in key d,
    // which is what a slice along d walks.
    Keys r{};
    for (int i = 0; i < 4; ++i)
        r[i] = k[(d + 1 + i) % 4];
    return r;
}

// Every stored invariant; sortedness only while the array says it is sorted.
void CheckInvariants(const Array& a) {
    const int n = a.GetCount();
    const int D = a.GetDimensionCount();
    // A failed ASSERT leaves just this helper, not the test that called it, so a long-running
    // caller has to ask HasFatalFailure itself.
    ASSERT_EQ(D, 4);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, a.GetCapacity());
    for (int d = 0; d < D; ++d) {
        // With n links in range and no two to the same target, the links of an order form a
        // permutation. This comes first because the loops below use links as indexes without
        // checking them.
        std::vector<bool> hit(static_cast<std::size_t>(n), false);
        for (int p = 0; p < n; ++p) {
            const int q = a.GetLinks(d)[p];
            ASSERT_TRUE(q >= 0 && q < n) << "order " << d << " position " << p << " links to " << q;
            ASSERT_FALSE(hit[static_cast<std::size_t>(q)]) << "two links into position " << q;
            hit[static_cast<std::size_t>(q)] = true;
        }
    }
    for (int d = 0; d < D; ++d) {
        for (int p = 0; p < n; ++p) {
            // Following one link from each of the four orders must return to the start; from order
            // 1 the path is 1, 2, 3, 0. If it did not, an item's keys would be mixed with those of
            // another.
            int q = p;
            for (int i = 0; i < D; ++i)
                q = a.GetLinks((d + i) % D)[q];
            ASSERT_EQ(q, p) << "the links of order " << d << " position " << p << " do not close";
        }
    }
    if (a.IsSorted()) {
        // Neighbours may be equal, since Insert accepts duplicate tuples. With zero or one item
        // there is no pair to compare.
        for (int d = 0; d < D; ++d)
            for (int p = 0; p + 1 < n; ++p)
                ASSERT_LE(Rotated(KeysAt(a, d, p), d), Rotated(KeysAt(a, d, p + 1), d))
                    << "order " << d << " unsorted at " << p;
    }
    // Slots between count and capacity must be cleared, in the four key arrays as well as in the
    // items.
    for (int p = n; p < a.GetCapacity(); ++p) {
        for (int d = 0; d < D; ++d)
            ASSERT_EQ(a.GetKeys(d)[p], 0) << "freed key " << d << " at " << p;
        ASSERT_EQ(ValueOf(a.GetItems()[p]), Value{}) << "freed item at " << p;
    }
}

using Oracle = std::multimap<Keys, Value>;

// The content as (keys, value), walked in order 3, whose tuple is the oracle's
// key: with the array sorted this must be the oracle's sequence exactly, equal
// keys in the sequence they were entered.
std::vector<std::pair<Keys, Value>> Content(const Array& a) {
    std::vector<std::pair<Keys, Value>> out;
    for (int p = 0; p < a.GetCount(); ++p) {
        const Keys k = KeysAt(a, 3, p);
        int q = p; // position in order 0
        // Items are stored in the sequence of order 0, so a position in order 3 needs this one
        // link before it can index them.
        q = a.GetLinks(3)[q];
        out.emplace_back(k, ValueOf(a.GetItems()[q]));
    }
    return out;
}

void CheckContent(const Array& a, const Oracle& oracle) {
    std::vector<std::pair<Keys, Value>> want(oracle.begin(), oracle.end());
    std::vector<std::pair<Keys, Value>> got = Content(a);
    // An unsorted array promises no sequence, so both sides are sorted and compared as
    // collections. A sorted one is compared as it stands, which also checks the sequence of equal
    // tuples.
    if (!a.IsSorted()) {
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
    }
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].first, want[i].first) << "entry " << i;
        ASSERT_EQ(got[i].second, want[i].second) << "entry " << i;
    }
}

// Which of the equal copies (0 first) a stored item is: copies of one tuple
// stand side by side in order 0, in the sequence they were entered.
int CopyIndex(const Array& a, const CqvMarker* item) {
    // The item pointer must point into this array and be fresh, because an edit may move the
    // storage. Its offset is the position in order 0. If copies stand at 5, 6 and 7 and the item
    // is at 7, the loop steps back twice and the result is 2.
    const int p = static_cast<int>(item - a.GetItems());
    const Keys k = KeysAt(a, 0, p);
    int j = 0;
    while (p - j - 1 >= 0 && KeysAt(a, 0, p - j - 1) == k)
        ++j;
    return j;
}

Oracle::iterator NthCopy(Oracle& oracle, const Keys& k, int j) {
    // A multimap keeps equal keys in the order they were entered, matching the array. The index
    // must be below the number of copies, or the iterator runs on into the next tuple.
    auto it = oracle.lower_bound(k);
    std::advance(it, j);
    return it;
}

// The oracle's items that a walk along dim from keys (key dim the start) may
// meet, in walk order, up to key dim = upper.
std::vector<Oracle::iterator> AlongDim(Oracle& oracle, int dim, const Keys& keys, int upper) {
    std::vector<Oracle::iterator> out;
    for (auto it = oracle.begin(); it != oracle.end(); ++it) {
        bool same = true;
        for (int e = 0; e < 4; ++e)
            if (e != dim && it->first[e] != keys[e])
                same = false;
        // Both ends are inclusive. An upper bound below the start gives an empty list.
        if (same && it->first[dim] >= keys[dim] && it->first[dim] <= upper)
            out.push_back(it);
    }
    // The sort is stable so that equal tuples stay in order of entry; callers rely on the copies
    // of the start tuple coming first.
    std::stable_sort(out.begin(), out.end(),
                     [dim](Oracle::iterator l, Oracle::iterator r) { return l->first[dim] < r->first[dim]; });
    return out;
}

CqvMultiDimRange<CqvMarker> Slice(CqvMarkerDatabase& db, int dim, const Keys& k) {
    // Turns a run-time dimension into one of the four slice methods. They take the full tuple in
    // the same order, with the key of the walked dimension serving as the start.
    switch (dim) {
    case 0:
        return db.SliceAlongDim0(k[0], k[1], k[2], k[3]);
    case 1:
        return db.SliceAlongDim1(k[0], k[1], k[2], k[3]);
    case 2:
        return db.SliceAlongDim2(k[0], k[1], k[2], k[3]);
    default:
        return db.SliceAlongDim3(k[0], k[1], k[2], k[3]);
    }
}

struct Generator {
    // The seed fixes the whole run, so a failure can be repeated from the seed and step in the
    // trace message.
    std::mt19937 gen;
    explicit Generator(unsigned seed) : gen(seed) {}
    int Pick(std::initializer_list<int> values) { return values.begin()[gen() % values.size()]; }
    // Small key sets, so that tuples repeat; shot and locator ids are never 0,
    // so a walk from 0 always starts between items.
    Keys AnyKeys() {
        // This allows 2 * 3 * 5 * 6 = 180 different tuples, so thousands of steps are bound to
        // repeat them. Elements in braces are evaluated left to right, which keeps the draws in
        // the same order with different compilers.
        return {Pick({0, 4}), Pick({-1, 0, 1}), Pick({-3, 1, 2, 7, 9}), Pick({-2, 1, 2, 3, 11, 12})};
    }
    Value AnyValue() {
        // Whole numbers and eighths are exact in a double, so exact comparison is sound.
        return {double(gen() % 1000), double(gen() % 1000), double(gen() % 10), double(gen() % 100) / 8};
    }
};

// Random edits and queries against a multimap; the invariants are checked after
// every step.
void RunAgainstOracle(unsigned seed, int steps) {
    Generator g(seed);
    CqvMarkerDatabase db;
    Oracle oracle;
    CqvMarkerDatabase snapshot;
    Oracle snapshotOracle;
    int maxCount = 0;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
        const Keys k = g.AnyKeys();
        // Counted before the edit, because the expected result of most operations depends on
        // whether the tuple was already there.
        const int copies = static_cast<int>(oracle.count(k));
        // The ranges below act as weights: 0 to 29 makes 30 percent of the steps bulk entries, 52
        // to 61 makes 10 percent single removals.
        const unsigned op = g.gen() % 100;
        if (op < 30) {
            // Bulk entry, duplicates included.
            const Value v = g.AnyValue();
            ASSERT_TRUE(db.Insert(MakeMarker(v), k[0], k[1], k[2], k[3]));
            oracle.emplace(k, v);
        } else if (op < 38) {
            const Value v = g.AnyValue();
            const CqvMarker* before = copies ? db.Find(k[0], k[1], k[2], k[3]) : nullptr;
            // The old value is copied out before Add runs, since the pointer from Find need not
            // survive an edit.
            const Value old = before ? ValueOf(*before) : Value{};
            ASSERT_EQ(db.Add(MakeMarker(v), k[0], k[1], k[2], k[3]), copies == 0);
            if (copies == 0)
                oracle.emplace(k, v);
            else
                ASSERT_EQ(ValueOf(*db.Find(k[0], k[1], k[2], k[3])), old);
        } else if (op < 46) {
            const Value v = g.AnyValue();
            // With several copies, the search decides which one is replaced. Find is asked first,
            // and the copy it meets is taken to be the one Set will meet; this also sorts the
            // array, as CopyIndex requires.
            int j = 0;
            if (copies > 1)
                j = CopyIndex(db, db.Find(k[0], k[1], k[2], k[3]));
            ASSERT_TRUE(db.Set(MakeMarker(v), k[0], k[1], k[2], k[3]));
            if (copies == 0)
                oracle.emplace(k, v);
            else
                NthCopy(oracle, k, j)->second = v;
        } else if (op < 52) {
            CqvMarker* item = db.At(k[0], k[1], k[2], k[3]);
            ASSERT_NE(item, nullptr);
            // At creates a zeroed item for an absent tuple. The caller fills it through the
            // returned pointer, and this has to happen before another edit can move the storage.
            if (copies == 0) {
                ASSERT_EQ(ValueOf(*item), Value{});
                const Value v = g.AnyValue();
                *item = MakeMarker(v);
                oracle.emplace(k, v);
            } else {
                ASSERT_EQ(ValueOf(*item), NthCopy(oracle, k, CopyIndex(db, item))->second);
            }
        } else if (op < 62) {
            int j = 0;
            if (copies > 1)
                j = CopyIndex(db, db.Find(k[0], k[1], k[2], k[3]));
            // One call takes out a single copy, so the oracle loses just the one that Find met.
            ASSERT_EQ(db.Remove(k[0], k[1], k[2], k[3]), copies > 0);
            if (copies > 0)
                oracle.erase(NthCopy(oracle, k, j));
        } else if (op < 68) {
            // Along a key, from a start that may or may not hold items.
            const int dim = static_cast<int>(g.gen() % 4);
            Keys start = k;
            if (g.gen() % 2)
                start[dim] = 0;
            const bool ranged = g.gen() % 2;
            // INT_MAX stands for no upper bound, so both removal methods can be checked against
            // the same list.
            const int upper = ranged ? g.Pick({-2, 0, 1, 2, 7, 11}) : INT_MAX;
            std::vector<Oracle::iterator> along = AlongDim(oracle, dim, start, upper);
            // The number of copies of the start tuple itself; with the bound below the start
            // nothing may go, so it counts as 0.
            const int exact = start[dim] <= upper ? static_cast<int>(oracle.count(start)) : 0;
            const int removed = ranged
                                    ? db.RemoveRangeAlong(dim, start[0], start[1], start[2], start[3], upper)
                                    : db.RemoveAlong(dim, start[0], start[1], start[2], start[3]);
            const int others = static_cast<int>(along.size()) - exact;
            // The search meets one of the equal copies of the start tuple and the
            // walk takes it and the copies after it.
            ASSERT_LE(removed, static_cast<int>(along.size()));
            // With 3 copies of the start tuple and 4 items beyond it, between 5 and 7 may be
            // removed: the 4 others and at least one copy.
            ASSERT_GE(removed, others + (exact > 0 ? 1 : 0));
            // Copies that survive are the earliest ones, at the front of the list. If 5 of 7 were
            // removed, entries 2 to 6 are erased here; erasing one multimap entry leaves iterators
            // to the others valid.
            const int keptCopies = static_cast<int>(along.size()) - removed;
            for (std::size_t i = static_cast<std::size_t>(keptCopies); i < along.size(); ++i)
                oracle.erase(along[i]);
        } else if (op < 76) {
            const int dim = static_cast<int>(g.gen() % 4);
            Keys start = k;
            if (g.gen() % 2)
                start[dim] = 0;
            std::vector<Oracle::iterator> along = AlongDim(oracle, dim, start, INT_MAX);
            const int exact = static_cast<int>(oracle.count(start));
            std::vector<std::pair<Keys, Value>> walked;
            for (auto r = Slice(db, dim, start); r.IsMatching(); r.Next())
                walked.emplace_back(Keys{r.GetKey(0), r.GetKey(1), r.GetKey(2), r.GetKey(3)},
                                    ValueOf(*r.GetItem()));
            const int skipped = static_cast<int>(along.size()) - static_cast<int>(walked.size());
            ASSERT_GE(skipped, 0);
            // A slice may start at a later copy of the start tuple, but it has to include at least
            // one: of 3 copies it can skip 2 at most. What it does visit must match the tail of
            // the oracle's list.
            ASSERT_LE(skipped, exact > 0 ? exact - 1 : 0);
            for (std::size_t i = 0; i < walked.size(); ++i) {
                ASSERT_EQ(walked[i].first, along[i + static_cast<std::size_t>(skipped)]->first);
                ASSERT_EQ(walked[i].second, along[i + static_cast<std::size_t>(skipped)]->second);
            }
        } else if (op < 84) {
            ASSERT_EQ(db.Contains(k[0], k[1], k[2], k[3]), copies > 0);
            const CqvMarker* item = db.Find(k[0], k[1], k[2], k[3]);
            ASSERT_EQ(item != nullptr, copies > 0);
            if (item) {
                ASSERT_EQ(ValueOf(*item), NthCopy(oracle, k, CopyIndex(db, item))->second);
            }
        } else if (op < 92) {
            // Means over the walk from 0: the oracle sums in the same sequence.
            double sum = 0;
            int n = 0;
            // The walk starts at key 0, so items under the negative locator -2 do not count
            // towards the mean. If none are left, the expected mean is 0 and no division takes
            // place.
            for (auto it : AlongDim(oracle, 3, {k[0], k[1], k[2], 0}, INT_MAX)) {
                sum += it->second.residual;
                ++n;
            }
            ASSERT_DOUBLE_EQ(db.GetMeanResidualOfShot(k[0], k[1], k[2]), n ? sum / n : 0.0);
            sum = 0;
            n = 0;
            for (auto it : AlongDim(oracle, 2, {k[0], k[1], 0, k[3]}, INT_MAX)) {
                sum += it->second.residual;
                ++n;
            }
            ASSERT_DOUBLE_EQ(db.GetMeanResidualOfLocator(k[0], k[1], k[3]), n ? sum / n : 0.0);
        } else if (op < 95) {
            snapshot = db;
            snapshotOracle = oracle;
        } else if (op < 98) {
            // The database has usually been edited since the snapshot was taken. The snapshot must
            // still equal the oracle of that moment, which shows that assignment copies the
            // storage and does not share it.
            CheckInvariants(snapshot);
            CheckContent(snapshot, snapshotOracle);
            db = CqvMarkerDatabase(snapshot);
            oracle = snapshotOracle;
        } else if (g.gen() % 40 == 0) {
            // Reached in about one step of 2000, rare enough for the count to climb past 300 in
            // between.
            db.Clear();
            oracle.clear();
        }
        maxCount = std::max(maxCount, db.GetCount());
        CheckInvariants(db);
        CheckContent(db, oracle);
        // The check helpers return here even when they fail; without this test the run would go on
        // with a damaged array.
        if (testing::Test::HasFatalFailure())
            return;
    }
    // The runs reach past the first growth and come back down.
    EXPECT_GT(maxCount, 300);
}

TEST(MarkerDatabase, RandomEditsAgainstMultimap) {
    for (unsigned seed : {1u, 2u, 3u}) {
        RunAgainstOracle(seed, 6000);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(MarkerDatabase, OrdersOfTheExample) {
    CqvMarkerDatabase db;
    ASSERT_TRUE(db.Insert(CqvMarker(1, 1), 4, 0, 7, 12));
    ASSERT_TRUE(db.Insert(CqvMarker(2, 2), 4, 0, 7, 11));
    ASSERT_TRUE(db.Insert(CqvMarker(3, 3), 4, 0, 9, 11));
    EXPECT_FALSE(db.IsSorted());
    // The items went in with locator 12 before 11, so the array is out of order until this call.
    ASSERT_TRUE(db.Contains(4, 0, 9, 11)); // the first lookup sorts
    EXPECT_TRUE(db.IsSorted());
    CheckInvariants(db);
    const std::vector<Keys> order3 = {{4, 0, 7, 11}, {4, 0, 7, 12}, {4, 0, 9, 11}};
    // Locator is the leading key here, so both markers of locator 11 come before that of locator
    // 12.
    const std::vector<Keys> order2 = {{4, 0, 7, 11}, {4, 0, 9, 11}, {4, 0, 7, 12}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(KeysAt(db, 3, p), order3[p]) << p;
        EXPECT_EQ(KeysAt(db, 2, p), order2[p]) << p;
    }
    // The markers of shot 7 by locator, those of locator 11 by shot.
    std::vector<double> xs;
    // Starting at locator 0, below the stored ones, the walk meets locator 11 and then 12, so the
    // x values come out as 2, 1 and not in order of entry.
    for (auto r = db.SliceAlongDim3(4, 0, 7, 0); r.IsMatching(); r.Next())
        xs.push_back(r.GetItem()->x);
    EXPECT_EQ(xs, (std::vector<double>{2, 1}));
    xs.clear();
    for (auto r = db.SliceAlongDim2(4, 0, 0, 11); r.IsMatching(); r.Next())
        xs.push_back(r.GetItem()->x);
    EXPECT_EQ(xs, (std::vector<double>{2, 3}));
    // The last item is walked and the walk ends there.
    auto last = db.SliceAlongDim3(4, 0, 9, 0);
    ASSERT_TRUE(last.IsMatching());
    EXPECT_EQ(last.GetKey(3), 11);
    last.Next();
    EXPECT_FALSE(last.IsMatching());
    // Key 0 is also a legal key, so the end of a walk has to be recognised by IsMatching or a null
    // item, not by the key.
    EXPECT_EQ(last.GetItem(), nullptr);
    EXPECT_EQ(last.GetKey(3), 0);
}

TEST(MarkerDatabase, EmptyDuplicatesAndReplacement) {
    CqvMarkerDatabase db;
    EXPECT_FALSE(db.Contains(4, 0, 1, 1));
    EXPECT_EQ(db.Find(4, 0, 1, 1), nullptr);
    EXPECT_FALSE(db.SliceAlongDim3(4, 0, 1, 0).IsMatching());
    EXPECT_EQ(db.GetMeanResidualOfShot(4, 0, 1), 0.0);
    EXPECT_FALSE(db.Remove(4, 0, 1, 1));
    EXPECT_EQ(db.RemoveAlong(3, 4, 0, 1, 0), 0);

    ASSERT_TRUE(db.Insert(CqvMarker(1, 0), 4, 0, 1, 1));
    ASSERT_TRUE(db.Insert(CqvMarker(2, 0), 4, 0, 1, 1));
    EXPECT_TRUE(db.Contains(4, 0, 1, 1));
    EXPECT_EQ(db.GetCount(), 2);
    // Two entries share this tuple and one call removes one of them, so a second call is needed
    // before Contains turns false.
    EXPECT_TRUE(db.Remove(4, 0, 1, 1));
    EXPECT_EQ(db.GetCount(), 1);
    CheckInvariants(db);
    EXPECT_TRUE(db.Remove(4, 0, 1, 1));
    EXPECT_FALSE(db.Contains(4, 0, 1, 1));

    ASSERT_TRUE(db.Add(CqvMarker(5, 5), 4, 0, 2, 3));
    // Add refuses an existing tuple and leaves its item alone, whereas Set overwrites it; neither
    // changes the count here.
    EXPECT_FALSE(db.Add(CqvMarker(6, 6), 4, 0, 2, 3));
    EXPECT_EQ(db.Find(4, 0, 2, 3)->x, 5);
    ASSERT_TRUE(db.Set(CqvMarker(7, 7), 4, 0, 2, 3));
    EXPECT_EQ(db.Find(4, 0, 2, 3)->x, 7);
    EXPECT_EQ(db.GetCount(), 1);

    // An upper bound below the start removes nothing.
    EXPECT_EQ(db.RemoveRangeAlong(3, 4, 0, 2, 5, 4), 0);
    // The bound is inclusive: a range from 0 to 3 takes the item with locator 3.
    EXPECT_EQ(db.RemoveRangeAlong(3, 4, 0, 2, 0, 3), 1);

    // Keys not matching the dimension count: nothing is done.
    EXPECT_FALSE(db.Insert(CqvMarker(), 4, 0, 2));
    EXPECT_FALSE(db.Contains(4, 0, 2));
    EXPECT_FALSE(db.SliceAlongDim3(4, 0, 2).IsMatching());
    EXPECT_EQ(db.GetCount(), 0);
}

TEST(MarkerDatabase, RemovingAShotsMarkersKeepsOtherShotsAndLayers) {
    CqvMarkerDatabase db;
    for (int shot : {1, 2})
        for (int locator = 1; locator <= 5; ++locator)
            for (int layer : {0, 4})
                ASSERT_TRUE(db.Insert(CqvMarker(shot, locator), layer, 0, shot, locator));
    // Of the 2 * 5 * 2 = 20 markers, five have layer 4 and shot 1. Shot 2 and layer 0 must stay,
    // leaving 15.
    EXPECT_EQ(db.RemoveAlong(3, 4, 0, 1, 0), 5);
    EXPECT_EQ(db.GetCount(), 15);
    EXPECT_FALSE(db.SliceAlongDim3(4, 0, 1, 0).IsMatching());
    int kept = 0;
    for (auto r = db.SliceAlongDim3(0, 0, 1, 0); r.IsMatching(); r.Next())
        ++kept;
    EXPECT_EQ(kept, 5);
    CheckInvariants(db);
}

TEST(MarkerDatabase, ShrinksByWholeSteps) {
    CqvMarkerDatabase db;
    EXPECT_EQ(db.GetCapacity(), 300);
    // Six shots of 50 locators give 300 different tuples, which fill the initial capacity without
    // growing it.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(db.Add(CqvMarker(i, 0), 4, 0, 1 + i / 50, 1 + i % 50));
    EXPECT_EQ(db.GetCapacity(), 300);
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(db.Remove(4, 0, 1 + i / 50, 1 + i % 50));
    EXPECT_EQ(db.GetCount(), 50);
    // Storage goes back in steps of 200, so 300 can shrink to 100 but not to 50.
    EXPECT_EQ(db.GetCapacity(), 100);
    CheckInvariants(db);
    // Past the capacity it grows by one step at a time.
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(db.Insert(CqvMarker(), 0, 0, 1, i));
    EXPECT_EQ(db.GetCapacity(), 300);
    for (int i = 51; i < 450; ++i)
        ASSERT_TRUE(db.Insert(CqvMarker(), 0, 0, 1, i));
    EXPECT_EQ(db.GetCount(), 500);
    EXPECT_EQ(db.GetCapacity(), 500);
    CheckInvariants(db);
    // Half full or more keeps the storage; below half whole steps go back.
    EXPECT_EQ(db.RemoveRangeAlong(3, 0, 0, 1, 0, 239), 240);
    EXPECT_EQ(db.GetCount(), 260);
    EXPECT_EQ(db.GetCapacity(), 500);
    EXPECT_TRUE(db.Remove(0, 0, 1, 240));
    EXPECT_EQ(db.GetCapacity(), 500);
    // Locators 0 to 240 are already gone, so this range takes 241 to 250. The count drops from 259
    // to 249, below half of 500, and one step of 200 is given back.
    EXPECT_EQ(db.RemoveRangeAlong(3, 0, 0, 1, 0, 250), 10);
    EXPECT_EQ(db.GetCount(), 249);
    EXPECT_EQ(db.GetCapacity(), 300);
    CheckInvariants(db);
}

TEST(MarkerDatabase, LocatorRanges) {
    CqvMarkerDatabase db;
    // The 9s show that a failed lookup writes zeros and does not leave the arguments alone.
    int low = 9, high = 9;
    EXPECT_FALSE(db.GetMainLocatorRange(1, low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    db.SetMainLocatorRange(1, 10, 20);
    db.SetSecondLocatorRange(1, 30, 40);
    db.SetMainLocatorRange(1, 11, 21); // replaces
    EXPECT_TRUE(db.GetMainLocatorRange(1, low, high));
    EXPECT_EQ(low, 11);
    EXPECT_EQ(high, 21);

    CqvMarkerDatabase copy;
    copy = db;
    db.RemoveSecondLocatorRange(1);
    EXPECT_FALSE(db.GetSecondLocatorRange(1, low, high));
    EXPECT_TRUE(copy.GetSecondLocatorRange(1, low, high));
    EXPECT_EQ(low, 30);
    EXPECT_EQ(high, 40);
    // Going through a reference makes this a self-assignment, which must not clear the ranges
    // before copying them.
    CqvMarkerDatabase& same = copy;
    copy = same;
    EXPECT_TRUE(copy.GetMainLocatorRange(1, low, high));
    copy.Clear();
    EXPECT_FALSE(copy.GetMainLocatorRange(1, low, high));
    EXPECT_FALSE(copy.GetSecondLocatorRange(1, low, high));
}

// Counts the storage requests and fails those it is told to.
class TestAllocator : public CqvBlockAllocator {
public:
    void* Allocate(std::size_t bytes) override {
        ++calls;
        largest = std::max(largest, bytes);
        return Fails() ? nullptr : std::malloc(bytes);
    }
    void* Reallocate(void* block, std::size_t bytes) override {
        ++calls;
        largest = std::max(largest, bytes);
        // As with realloc itself, a failure returns null and leaves the old block valid, so the
        // array can keep using it.
        return Fails() ? nullptr : std::realloc(block, bytes);
    }
    void Release(void* block) override { std::free(block); }

    // The count is raised before this test, so setting failAfter to the current number of calls
    // makes the next one fail, and 0 fails the first.
    bool Fails() { return failAfter >= 0 && calls > failAfter; }

    int calls = 0;
    int failAfter = -1; // fail every call after this many; -1 never
    std::size_t largest = 0;
};

TEST(MultiDimArray, FailedGrowthChangesNothing) {
    // Declared before the array because the array returns its storage through this object when it
    // is destroyed.
    TestAllocator allocator;
    // Four keys, room for 2 items and growth by 3, so the array is full after the two inserts.
    Array a(4, 2, 3, &allocator);
    ASSERT_TRUE(a.Insert(CqvMarker(1, 1), 0, 0, 0, 2));
    ASSERT_TRUE(a.Insert(CqvMarker(2, 2), 0, 0, 0, 1));
    allocator.failAfter = allocator.calls;
    EXPECT_FALSE(a.Insert(CqvMarker(3, 3), 0, 0, 0, 3));
    EXPECT_FALSE(a.Add(CqvMarker(3, 3), 0, 0, 0, 3));
    EXPECT_FALSE(a.Set(CqvMarker(3, 3), 0, 0, 0, 3));
    EXPECT_EQ(a.At(0, 0, 0, 3), nullptr);
    EXPECT_EQ(a.GetCapacity(), 2);
    EXPECT_EQ(a.GetCount(), 2);
    CheckInvariants(a);
    Oracle want = {{{0, 0, 0, 1}, {2, 2, 0, 0}}, {{0, 0, 0, 2}, {1, 1, 0, 0}}};
    CheckContent(a, want);
    // Replacing needs no growth.
    EXPECT_TRUE(a.Set(CqvMarker(9, 9), 0, 0, 0, 1));
    allocator.failAfter = -1;
    EXPECT_TRUE(a.Add(CqvMarker(3, 3), 0, 0, 0, 3));
    EXPECT_EQ(a.GetCapacity(), 5);
    CheckInvariants(a);
}

TEST(MultiDimArray, GrowthPastTheIntRangeFails) {
    TestAllocator allocator;
    // Growing would need 2 + (INT_MAX - 1) slots, one more than an int can hold, so the size has
    // to be checked before storage is requested.
    Array a(4, 2, INT_MAX - 1, &allocator);
    ASSERT_TRUE(a.Insert(CqvMarker(), 0, 0, 0, 1));
    ASSERT_TRUE(a.Insert(CqvMarker(), 0, 0, 0, 2));
    const int calls = allocator.calls;
    EXPECT_FALSE(a.Insert(CqvMarker(), 0, 0, 0, 3));
    EXPECT_EQ(a.At(0, 0, 0, 3), nullptr);
    EXPECT_EQ(allocator.calls, calls); // nothing was even asked for
    EXPECT_EQ(a.GetCount(), 2);
    CheckInvariants(a);
}

TEST(MultiDimArray, AllocationFailureThrowsBadAllocation) {
    TestAllocator broken;
    broken.failAfter = 0;
    try {
        Array a(4, 300, 200, &broken);
        FAIL() << "no exception";
    } catch (const CqvBadAlloc& e) {
        EXPECT_STREQ(e.what(), "bad allocation");
    }

    TestAllocator allocator;
    Array source(4, 10, 10, &allocator);
    ASSERT_TRUE(source.Add(CqvMarker(1, 2), 4, 0, 1, 1));
    Array target(4, 10, 10);
    ASSERT_TRUE(target.Add(CqvMarker(5, 6), 4, 0, 2, 2));
    // Three more requests succeed and the fourth fails, so the copy breaks off partway with some
    // blocks already obtained.
    allocator.failAfter = allocator.calls + 3;
    // The target was built without this allocator, so the exception shows that assignment requests
    // storage from the source's allocator.
    EXPECT_THROW(target = source, CqvBadAlloc);
    EXPECT_THROW(Array copy(source), CqvBadAlloc);
    // The failed assignment left the target as it was.
    ASSERT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.Find(4, 0, 2, 2)->x, 5);
    CheckInvariants(target);
    allocator.failAfter = -1;
    target = source;
    EXPECT_EQ(target.Find(4, 0, 1, 1)->y, 2);
    // A successful assignment replaces the content and does not merge it, so the target's former
    // tuple is gone.
    EXPECT_EQ(target.Find(4, 0, 2, 2), nullptr);
}

} // namespace
