/*
 * Checks the cached map and the map and deque cursors against standard containers. A long random
 * run applies the same edits to the cached map and to a std::map and compares the answers after
 * them; the smaller tests pin single rules. Two readings of the key -1 run through the tests:
 * lookups in the map take it as the smallest key, while a cursor's Seek takes it literally.
 */
#include "foundation/core/CqvCachedMap.h"
#include "database/elements/CqvDequeIterator.h"
#include "database/elements/CqvMapIterator.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

namespace {

struct Element {
    int tag;
};

// The database's way of using a map of element pointers: cached lookups,
// edits, and cursors that walk, seek and find, against a plain map.
TEST(CachedMap, RandomUseAgainstStdMap) {
    // The fixed seed makes the sequence of operations repeat from run to run, so the step number
    // in a failure message is enough to find it again.
    std::mt19937 gen(11);
    Element pool[8] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}};
    CqvCachedMap<Element*> map;
    std::map<std::int32_t, Element*> oracle;
    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Keys around -1, the smallest often negative.
        const auto key = static_cast<std::int32_t>(gen() % 12) - 4;
        Element* element = &pool[gen() % 8];
        const auto first = [&] { return oracle.empty() ? oracle.end() : oracle.begin(); };
        const auto expected = [&](std::int32_t k) {
            // Mirrors the lookup rule of the cached map: -1 asks for the entry with the smallest
            // key, whatever that key is. With keys -3 and 4 stored, -1 gives the element under -3.
            const auto it = k == -1 ? first() : oracle.find(k);
            return it == oracle.end() ? nullptr : it->second;
        };
        switch (gen() % 9) {
        case 0:
        case 1:
            map.Set(key, element);
            oracle[key] = element;
            break;
        case 2:
            map.Erase(key);
            oracle.erase(key);
            break;
        case 3:
            // A further draw makes clearing rare, about one step in 360, so that the map has time
            // to fill between two clearings.
            if (gen() % 40 == 0) {
                map.Clear();
                oracle.clear();
            }
            break;
        case 4: {
            ASSERT_EQ(map.Find(key), expected(key));
            // For -1, Contains asks whether there is a smallest entry at all, which holds for any
            // map that is not empty.
            ASSERT_EQ(map.Contains(key), key == -1 ? !oracle.empty() : oracle.count(key) != 0);
            break;
        }
        case 5: {
            // A walk that looks every current id up again, as the database does.
            CqvMapIterator<Element*> it(map);
            ASSERT_EQ(it.GetCount(), static_cast<int>(oracle.size()));
            auto o = oracle.begin();
            for (; !it.IsDone(); it.Next(), ++o) {
                ASSERT_NE(o, oracle.end());
                ASSERT_EQ(it.GetCurrent(), o->second);
                // The lookup changes what the map has cached in the middle of the walk; the cursor
                // must keep its place regardless.
                ASSERT_EQ(map.Find(o->first), expected(o->first));
            }
            ASSERT_EQ(o, oracle.end());
            break;
        }
        case 6: {
            CqvMapIterator<Element*> it(map);
            const bool found = it.Seek(key);
            // Unlike Find, Seek needs an entry with exactly this key, so -1 fails here unless -1
            // itself is stored. A failed Seek leaves the cursor done.
            ASSERT_EQ(found, oracle.count(key) != 0);
            ASSERT_EQ(it.IsDone(), !found);
            if (found) {
                ASSERT_EQ(it.GetCurrent(), oracle[key]);
            }
            break;
        }
        case 7: {
            // FindElement goes to the first entry holding the pointer, or stays.
            CqvMapIterator<Element*> it(map);
            // Stepping off the first entry makes a failed search that stays put distinguishable
            // from one that goes back to the start.
            if (!it.IsDone())
                it.Next();
            const bool wasDone = it.IsDone();
            Element* before = wasDone ? nullptr : it.GetCurrent();
            std::int32_t want = 0;
            bool held = false;
            for (const auto& [k, v] : oracle)
                if (v == element) {
                    // The oracle is walked in ascending key order, so stopping at the first match
                    // yields the smallest key that holds the pointer.
                    want = k;
                    held = true;
                    break;
                }
            ASSERT_EQ(it.FindElement(element), held);
            if (held) {
                ASSERT_EQ(it.GetCurrent(), element);
                // One pointer can be stored under several keys, so equal values do not prove equal
                // positions. A second cursor placed by key allows the addresses of the stored
                // values to be compared.
                CqvMapIterator<Element*> check(map);
                ASSERT_TRUE(check.Seek(want));
                // Both stand on the same entry.
                ASSERT_EQ(&check.GetCurrent(), &it.GetCurrent());
            } else {
                ASSERT_EQ(it.IsDone(), wasDone);
                if (!wasDone) {
                    ASSERT_EQ(it.GetCurrent(), before);
                }
            }
            break;
        }
        default: {
            // A copy is independent and starts with nothing cached.
            CqvCachedMap<Element*> copy(map);
            // Writes the neighbour of the drawn element, with tag 7 wrapping round to 0, so the
            // copy receives a different pointer from the one drawn for this step.
            copy.Set(key, &pool[(element->tag + 1) % 8]);
            ASSERT_EQ(map.Find(key), expected(key));
            // Setting a key that is already there replaces its value; a new key makes the copy one
            // entry larger than the original.
            ASSERT_EQ(copy.GetCount(), static_cast<int>(oracle.size() + (oracle.count(key) ? 0 : 1)));
            break;
        }
        }
        ASSERT_EQ(map.GetCount(), static_cast<int>(oracle.size()));
    }
}

TEST(CachedMap, LookupEdges) {
    Element a{1}, b{2};
    CqvCachedMap<Element*> map;
    EXPECT_EQ(map.Find(-1), nullptr);
    EXPECT_FALSE(map.Contains(-1));

    // -1 is the smallest key, also when that key is negative, and also when
    // a key -1 exists beside a smaller one.
    map.Set(-7, &a);
    map.Set(-1, &b);
    EXPECT_EQ(map.Find(-1), &a);
    // With -7 gone, the entry stored under -1 is itself the smallest, so the same lookup now has
    // to give b instead of a.
    map.Erase(-7);
    EXPECT_EQ(map.Find(-1), &b);

    // A failed lookup keeps the cached entry; erasing the cached entry makes
    // the key absent.
    map.Set(5, &a);
    EXPECT_EQ(map.Find(5), &a);
    EXPECT_EQ(map.Find(6), nullptr);
    EXPECT_EQ(map.Find(5), &a);
    map.Erase(5);
    EXPECT_EQ(map.Find(5), nullptr);
    EXPECT_FALSE(map.Contains(5));

    // A null pointer stored is still an entry.
    map.Set(9, nullptr);
    // Contains is what tells a stored null from an absent key, because Find returns null for both.
    EXPECT_TRUE(map.Contains(9));
    EXPECT_EQ(map.Find(9), nullptr);
}

TEST(MapIterator, EmptyAndNoMap) {
    // A cursor built without a map behaves like one on an empty map, and advancing it when it is
    // already done is harmless.
    CqvMapIterator<Element*> none;
    EXPECT_TRUE(none.IsDone());
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_FALSE(none.Seek(1));
    EXPECT_FALSE(none.FindElement(nullptr));
    none.Next();
    EXPECT_TRUE(none.IsDone());

    CqvCachedMap<Element*> empty;
    CqvMapIterator<Element*> it(empty);
    EXPECT_TRUE(it.IsDone());
    EXPECT_EQ(it.GetCount(), 0);
    EXPECT_FALSE(it.Seek(-1));
    EXPECT_FALSE(it.Seek(3));
}

TEST(MapIterator, PlainMapAndCopies) {
    Element a{1}, b{2}, c{3};
    // The entries are given out of order on purpose: the walk follows the keys 10, 20, 30.
    std::map<std::int32_t, Element*> shots = {{30, &c}, {10, &a}, {20, &b}};
    CqvMapIterator<Element*> it(shots);
    EXPECT_EQ(it.GetCount(), 3);
    EXPECT_EQ(it.GetCurrent(), &a);
    it.Next();
    // The copy takes over the position at key 20 and from then on moves separately from its
    // source.
    CqvMapIterator<Element*> copy(it);
    it.Next();
    EXPECT_EQ(copy.GetCurrent(), &b);
    EXPECT_EQ(it.GetCurrent(), &c);
    it.Next();
    EXPECT_TRUE(it.IsDone());
    it.First();
    EXPECT_EQ(it.GetCurrent(), &a);
    // Key 25 lies between two stored keys; Seek does not settle on a neighbour but ends the walk.
    // The next Seek shows that a finished cursor can be placed again.
    EXPECT_FALSE(it.Seek(25));
    EXPECT_TRUE(it.IsDone());
    EXPECT_TRUE(it.Seek(30));
    EXPECT_EQ(it.GetCurrent(), &c);
    // The cursor hands out the stored value itself.
    it.GetCurrent() = &b;
    EXPECT_EQ(shots[30], &b);
}

TEST(DequeIterator, WalkAndFind) {
    // The ids are not sorted, so the walk has to follow the order of the queue, not that of the
    // values.
    std::deque<int> selection = {0x01000003, 0x05000001, 0x01000002};
    CqvDequeIterator<int> it(selection);
    EXPECT_EQ(it.GetCount(), 3);
    std::vector<int> walked;
    for (it.First(); !it.IsDone(); it.Next())
        walked.push_back(*it.GetCurrent());
    EXPECT_EQ(walked, std::vector<int>(selection.begin(), selection.end()));
    // At the end the deque cursor returns a null pointer, so the current element may be asked for
    // even when the walk is done.
    EXPECT_EQ(it.GetCurrent(), nullptr);

    it.First();
    it.Next();
    // A failed Find leaves the cursor on the second element, unlike a failed Seek of the map
    // cursor, which ends the walk.
    EXPECT_FALSE(it.Find(42));
    EXPECT_EQ(*it.GetCurrent(), 0x05000001);
    EXPECT_TRUE(it.Find(0x01000002));
    EXPECT_EQ(it.GetCurrent(), &selection[2]);

    std::deque<int> empty;
    CqvDequeIterator<int> none(empty);
    EXPECT_TRUE(none.IsDone());
    EXPECT_FALSE(none.Find(0));
}

} // namespace
