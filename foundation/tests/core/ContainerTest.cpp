/*
 * Tests four containers at their edges, and three of them also with long random sequences played
 * in parallel on a standard container that gives the expected answer. The collection and the set
 * carry their own cursor: in the collection it is a plain index that survives changes to the
 * content, in the set it is an element or the end. The cached map remembers an entry between
 * lookups, so its tests mix lookups with changes that could leave that memory stale. The
 * generators have fixed seeds, so a failing step can be reproduced.
 */
#include "foundation/core/CqvCachedMap.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/core/CqvSet.h"
#include "foundation/core/CqvtlMap.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Holds one number, enough to tell which entry a lookup returned.
struct Camera {
    double focal = 0.0;
};

} // namespace

TEST(Collection, CursorEdges) {
    CqvCollection<int> c;
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_FALSE(c.IsValid());
    // Last sets the cursor to the count minus one, whatever the count is.
    c.Last();
    EXPECT_FALSE(c.IsValid()); // -1 on an empty collection
    // The first step goes from -1 to 0. The second finds the cursor equal to the count and leaves
    // it there.
    c.Next();
    c.Next();
    EXPECT_FALSE(c.IsValid()); // 0 == count, stays
    c.Add(10);
    EXPECT_TRUE(c.IsValid()); // the stayed cursor now designates the new element
    c.Add(20);
    c.Add(30);
    c.First();
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetCurrent(), 10);
    // Three steps lead from 0 to 3, one past the last element. That position is allowed, and
    // Previous returns from it to the last element.
    c.Next();
    c.Next();
    c.Next();
    EXPECT_FALSE(c.IsValid());
    c.Next(); // stays at the count
    c.Previous();
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetCurrent(), 30);
    c.First();
    c.Previous();
    EXPECT_FALSE(c.IsValid());
    c.Previous(); // stays at -1
    c.Next();
    ASSERT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetCurrent(), 10);

    c.Seek(2);
    const CqvCollection<int> copy(c);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetCurrent(), 30); // the source's cursor value
    // Clear removes the elements but not the cursor value. Index 2 is invalid only until three
    // elements have been added again.
    c.Clear();
    EXPECT_FALSE(c.IsValid());
    c.Add(1);
    c.Add(2);
    c.Add(3);
    EXPECT_TRUE(c.IsValid()); // the cursor kept its value 2
    EXPECT_EQ(c.GetCurrent(), 3);
    c.Seek(100);
    EXPECT_FALSE(c.IsValid());
}

TEST(Collection, ErasePointersAndBools) {
    CqvCollection<std::string> c;
    for (const char* s : {"a", "b", "c", "d", "e"})
        c.Add(s);
    // The range is half open: elements 1 and 2 go, element 3 stays. The result is the index where
    // the element after the gap now stands, not the number erased, which would be 2.
    EXPECT_EQ(c.Erase(1, 3), 1);
    ASSERT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c[0], "a");
    EXPECT_EQ(c[1], "d");
    EXPECT_EQ(c[2], "e");
    c[2] = "E";
    EXPECT_EQ(c[2], "E");
    c.Erase(2, 50); // clamped to the elements
    EXPECT_EQ(c.GetCount(), 2);

    int x = 5;
    CqvCollection<int*> p;
    p.Add(&x);
    p.First();
    *p.GetCurrent() = 6;
    p.Clear(); // the pointed-to object is untouched
    EXPECT_EQ(x, 6);

    CqvCollection<bool> flags;
    flags.Add(true);
    flags.Add(false);
    // Elements must be writable through the index for bool as well, a type that standard vectors
    // store in packed form.
    flags[1] = true;
    flags.Last();
    EXPECT_TRUE(flags.GetCurrent());

    CqvCollection<CqvCollection<int>> nested;
    CqvCollection<int> inner;
    inner.Add(4);
    nested.Add(inner);
    EXPECT_EQ(nested[0][0], 4);
}

TEST(Collection, RandomOperationsAgainstVector) {
    std::mt19937 gen(7);
    CqvCollection<int> c;
    std::vector<int> oracle;
    // Mirrors the collection's cursor as a bare integer. It is deliberately not adjusted when
    // elements are added or erased.
    int cursor = 0;
    for (int step = 0; step < 20000; ++step) {
        // Taken before the operation, so it is out of date after an add or an erase; the checks
        // below ask the oracle for its size again.
        const int count = static_cast<int>(oracle.size());
        switch (gen() % 9) {
        case 0:
        case 1: {
            const int v = static_cast<int>(gen() % 1000);
            c.Add(v);
            oracle.push_back(v);
            break;
        }
        case 2: {
            // Picks a half-open range within the elements, possibly empty. With 5 elements and
            // first = 3, last is 3, 4 or 5. The tests on count avoid a remainder by zero when
            // there are no elements.
            const int first = count ? static_cast<int>(gen() % count) : 0;
            const int last = first + (count ? static_cast<int>(gen() % (count - first + 1)) : 0);
            c.Erase(first, last);
            oracle.erase(oracle.begin() + first, oracle.begin() + last);
            break;
        }
        case 3:
            // Clearing on just one in twenty of these draws lets the collection grow long between
            // two clears.
            if (gen() % 20 == 0) {
                c.Clear();
                oracle.clear();
            }
            break;
        case 4:
            c.First();
            cursor = 0;
            break;
        case 5:
            c.Last();
            cursor = count - 1;
            break;
        case 6:
            c.Next();
            // Only a cursor exactly at the count stays. One left beyond the count by an erase or a
            // clear moves further away, so a test for "less than" would not match.
            if (cursor != count)
                ++cursor;
            break;
        case 7:
            c.Previous();
            // Stops at -1. A cursor beyond the count comes back one step at a time and is not
            // pulled to the last element.
            if (cursor >= 0)
                --cursor;
            break;
        case 8: {
            // Gives -1 up to count + 1, so both invalid sides are reached as well as the valid
            // positions.
            const int to = static_cast<int>(gen() % (count + 3)) - 1;
            c.Seek(to);
            cursor = to;
            break;
        }
        }
        const bool valid = cursor >= 0 && cursor < static_cast<int>(oracle.size());
        // Assertions stop at the first difference, since the two sides would have nothing in
        // common to compare afterwards.
        ASSERT_EQ(c.GetCount(), static_cast<int>(oracle.size())) << "step " << step;
        ASSERT_EQ(c.IsValid(), valid) << "step " << step;
        if (valid) {
            ASSERT_EQ(c.GetCurrent(), oracle[cursor]) << "step " << step;
        }
    }
    for (int i = 0; i < c.GetCount(); ++i)
        EXPECT_EQ(c[i], oracle[i]);
}

TEST(Set, CursorEdges) {
    CqvSet<int> empty;
    empty.First();
    EXPECT_FALSE(empty.IsValid());
    empty.Last();
    EXPECT_FALSE(empty.IsValid());
    // On an empty set the first position and the end are the same, so the cursor counts as first.
    // It is not last, because there is no last element to stand on.
    EXPECT_TRUE(empty.IsFirst());
    EXPECT_FALSE(empty.IsLast());
    empty.Previous();
    EXPECT_FALSE(empty.IsValid());

    const int values[] = {30, 10, 20, 10};
    // The repeated 10 is dropped and the rest are ordered, so the cursor meets 10, 20, 30.
    CqvSet<int> s(std::begin(values), std::end(values));
    EXPECT_EQ(s.GetCount(), 3);
    ASSERT_TRUE(s.IsValid());
    EXPECT_EQ(s.GetCurrent(), 10); // a new set starts on its first element
    EXPECT_TRUE(s.IsFirst());
    s.Previous(); // stays on the first element
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(s.GetCurrent(), 10);
    s.Last();
    EXPECT_EQ(s.GetCurrent(), 30);
    EXPECT_TRUE(s.IsLast());
    s.Next();
    EXPECT_FALSE(s.IsValid());
    s.Next();
    EXPECT_FALSE(s.IsValid());
    // Stepping back from the end reaches the last element, so the end is not a dead position.
    s.Previous();
    EXPECT_EQ(s.GetCurrent(), 30);
    s.Find(20);
    EXPECT_EQ(s.GetCurrent(), 20);
    s.Add(20);
    EXPECT_EQ(s.GetCount(), 3);
    s.Add(25); // does not move the cursor
    EXPECT_EQ(s.GetCurrent(), 20);
    // A failed search moves the cursor to the end instead of leaving it on 20.
    s.Find(99);
    EXPECT_FALSE(s.IsValid());

    s.Find(25);
    // The copy must find the cursor's place among its own elements. One that still referred to the
    // source would be left without an element by the RemoveAll that follows.
    CqvSet<int> copy(s);
    s.RemoveAll(); // the copy's cursor is its own
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetCurrent(), 25);
    copy.Next();
    EXPECT_EQ(copy.GetCurrent(), 30);
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.GetCount(), 0);
}

TEST(Set, RandomOperationsAgainstStdSet) {
    std::mt19937 gen(11);
    CqvSet<unsigned> s;
    std::set<unsigned> oracle;
    std::optional<unsigned> at; // the oracle's cursor: an element, or the end
    for (int step = 0; step < 20000; ++step) {
        switch (gen() % 8) {
        case 0:
        case 1: {
            // With just 200 possible values many additions are repeats, which must change neither
            // the count nor the cursor.
            const unsigned v = gen() % 200;
            s.Add(v);
            oracle.insert(v);
            break;
        }
        case 2:
            if (gen() % 30 == 0) {
                s.RemoveAll();
                oracle.clear();
                // Emptying the set leaves its cursor at the end, and later additions do not move
                // it from there.
                at.reset();
            }
            break;
        case 3:
            s.First();
            at = oracle.empty() ? std::nullopt : std::optional(*oracle.begin());
            break;
        case 4:
            s.Last();
            at = oracle.empty() ? std::nullopt : std::optional(*oracle.rbegin());
            break;
        case 5:
            s.Next();
            // At the end Next does nothing. Otherwise the next element is the smallest one greater
            // than the current one, which also takes in elements added since the cursor was
            // placed.
            if (at) {
                auto it = oracle.upper_bound(*at);
                at = it == oracle.end() ? std::nullopt : std::optional(*it);
            }
            break;
        case 6:
            s.Previous();
            // From the end the cursor goes to the last element, if there is one; on the first
            // element it stays.
            if (!at) {
                if (!oracle.empty())
                    at = *oracle.rbegin();
            } else if (*at != *oracle.begin()) {
                at = *std::prev(oracle.find(*at));
            }
            break;
        case 7: {
            const unsigned v = gen() % 200;
            s.Find(v);
            at = oracle.count(v) ? std::optional(v) : std::nullopt;
            break;
        }
        }
        ASSERT_EQ(s.GetCount(), static_cast<int>(oracle.size())) << "step " << step;
        ASSERT_EQ(s.IsValid(), at.has_value()) << "step " << step;
        if (at) {
            ASSERT_EQ(s.GetCurrent(), *at) << "step " << step;
            ASSERT_EQ(s.IsFirst(), *at == *oracle.begin());
            ASSERT_EQ(s.IsLast(), *at == *oracle.rbegin());
        } else {
            // At the end the cursor counts as first only when the set is empty.
            ASSERT_EQ(s.IsFirst(), oracle.empty());
            ASSERT_FALSE(s.IsLast());
        }
    }
}

TEST(TlMap, RunningIndices) {
    int a = 0, b = 0, c = 0;
    CqvtlMap<int*, unsigned> index;
    unsigned next = 1;
    // Numbers pointers in the order they are first met: c gets 1, a gets 2, b gets 3. The second a
    // is skipped by the find, which is needed because the index operator would itself create an
    // entry.
    for (int* p : {&c, &a, &b, &a})
        if (index.find(p) == index.end())
            index[p] = next++;
    EXPECT_EQ(index.size(), 3u);
    EXPECT_EQ(index[&c], 1u);
    EXPECT_EQ(index[&b], 3u);
    EXPECT_EQ(index.count(&a), 1u);
    unsigned sum = 0;
    for (const auto& [key, value] : index)
        sum += value;
    EXPECT_EQ(sum, 6u);
    EXPECT_EQ(index.erase(&a), 1u);
    CqvtlMap<int*, unsigned> copy(index);
    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[&a], 0u); // access creates a default entry
}

TEST(CachedMap, LookupEdges) {
    CqvCachedMap<Camera*> map;
    EXPECT_EQ(map.Lookup(-1), nullptr);
    EXPECT_EQ(map.Lookup(5), nullptr);
    Camera five{5}, nine{9};
    map.SetAt(9, &nine);
    map.SetAt(5, &five);
    // The key -1 asks for the first entry in key order, which is 5 although 9 was added earlier.
    EXPECT_EQ(map.Lookup(-1), &five);
    EXPECT_EQ(map.Lookup(9), &nine);
    // A miss between two hits must neither return the remembered entry nor spoil the next lookup.
    EXPECT_EQ(map.Lookup(7), nullptr);
    EXPECT_EQ(map.Lookup(9), &nine);
    map.RemoveKey(9); // the cached entry
    EXPECT_EQ(map.Lookup(9), nullptr);
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveKey(42); // absent: nothing happens
    EXPECT_EQ(map.GetCount(), 1);

    // Values held in place, as the per-frame cameras are.
    CqvCachedMap<Camera> frames;
    frames.SetAt(3, Camera{30});
    frames.SetAt(1, Camera{10});
    Camera* f = frames.Lookup(3);
    ASSERT_NE(f, nullptr);
    // Lookup returns a pointer to the stored value, not to a copy, so a change made through it is
    // seen by the next lookup.
    f->focal = 33;
    EXPECT_EQ(frames.Lookup(3)->focal, 33);
    frames.SetAt(3, Camera{31}); // replaces in place, the cache follows
    EXPECT_EQ(frames.Lookup(3)->focal, 31);

    CqvCachedMap<Camera> copy(frames);
    frames.RemoveAll();
    EXPECT_EQ(frames.Lookup(-1), nullptr);
    ASSERT_NE(copy.Lookup(3), nullptr); // the copy searches its own entries
    EXPECT_EQ(copy.Lookup(3)->focal, 31);
    EXPECT_NE(copy.Lookup(3), f);
    EXPECT_EQ(copy.Lookup(-1)->focal, 10);

    CqvCachedMap<Camera> assigned;
    assigned.SetAt(8, Camera{8});
    assigned = copy; // nothing cached from before the assignment
    EXPECT_EQ(assigned.Lookup(8), nullptr);
    EXPECT_EQ(assigned.GetCount(), 2);
}

TEST(CachedMap, RandomOperationsAgainstStdMap) {
    std::mt19937 gen(3);
    CqvCachedMap<Camera> map;
    std::map<std::int32_t, double> oracle;
    for (int step = 0; step < 30000; ++step) {
        // Ids run from -5 to 34. So small a range makes replacements, removals and hits frequent.
        const auto id = static_cast<std::int32_t>(gen() % 40) - 5; // includes -1 and negatives
        switch (gen() % 6) {
        case 0:
        case 1: {
            const double v = static_cast<double>(gen() % 1000);
            map.SetAt(id, Camera{v});
            oracle[id] = v;
            break;
        }
        case 2:
            map.RemoveKey(id);
            oracle.erase(id);
            break;
        case 3:
            if (gen() % 50 == 0) {
                map.RemoveAll();
                oracle.clear();
            }
            break;
        default: {
            // A walk that looks up each entry it moves to, as the database does,
            // mixed with lookups of arbitrary ids.
            const Camera* got = map.Lookup(id);
            // Translates -1 to the lowest key present. With entries at -5 and -1, a lookup of -1
            // must give the one at -5. Other negative ids are ordinary keys.
            std::int32_t key = id;
            if (key == -1 && !oracle.empty())
                key = oracle.begin()->first;
            const auto it = oracle.find(key);
            if (it == oracle.end() || oracle.empty()) {
                ASSERT_EQ(got, nullptr) << "step " << step << " id " << id;
            } else {
                ASSERT_NE(got, nullptr) << "step " << step << " id " << id;
                ASSERT_EQ(got->focal, it->second) << "step " << step;
            }
            break;
        }
        }
        ASSERT_EQ(map.GetCount(), static_cast<int>(oracle.size())) << "step " << step;
        if (step % 500 == 0) {
            // Both walks go up in key order and the counts have just been compared, so the second
            // iterator cannot run past its end.
            auto o = oracle.begin();
            for (auto e = map.begin(); e != map.end(); ++e, ++o) {
                ASSERT_EQ(e->first, o->first);
                const Camera* viaCache = map.Lookup(e->first);
                // -1 always stands for the first entry, even where an entry has that id.
                const Camera* want = e->first == -1 ? &map.begin()->second : &e->second;
                // Compares addresses, so the lookup must return the very entry the walk stands on
                // and not merely an equal value.
                ASSERT_EQ(viaCache, want);
                ASSERT_EQ(e->second.focal, o->second);
            }
        }
    }
}
