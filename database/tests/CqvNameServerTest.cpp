/*
 * Hands out names that are unique within one server. MakeUnique both chooses and registers: a free
 * name comes back unchanged, a taken one gets the lowest free number from _2 upwards. Release
 * gives a single name back and Clear gives back all of them, after which they can be handed out
 * again. Comparison is case sensitive.
 */
#include "database/elements/CqvNameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

TEST(NameServer, MakeUnique) {
    // One row: names registered beforehand, with null for unused places, then the name asked for
    // and the one expected.
    struct Case {
        const char* inUse[3];
        const char* asked;
        const char* given;
    };
    // The number is added to the whole name as asked, without reading a number already there: with
    // Shot_2 taken, asking for Shot_2 gives Shot_2_2, not Shot_3. A percent sign is plain text.
    const Case cases[] = {
        {{"Shot", "Shot_2", nullptr}, "Shot", "Shot_3"},
        {{"Shot", "Shot_2", nullptr}, "Shot_2", "Shot_2_2"},
        {{"Shot", "Shot_2", nullptr}, "Image", "Image"},
        {{"", nullptr, nullptr}, "", "_2"},
        {{"", "_2", nullptr}, "", "_3"},
        {{"Shot", nullptr, nullptr}, "shot", "shot"},
        {{"Shot", "Shot_3", nullptr}, "Shot", "Shot_2"},
        {{"50%d", nullptr, nullptr}, "50%d", "50%d_2"},
    };
    for (const Case& c : cases) {
        CqvNameServer names;
        for (const char* name : c.inUse)
            if (name != nullptr) {
                // The names in use are registered through MakeUnique itself, so a row must list
                // them without duplicates to get them back unchanged.
                EXPECT_EQ(names.MakeUnique(name), CqvString(name));
            }
        const CqvString given = names.MakeUnique(c.asked);
        EXPECT_EQ(given, CqvString(c.given)) << '"' << c.asked << '"';
        EXPECT_TRUE(names.Contains(given));
    }
}

TEST(NameServer, ReleaseAndRename) {
    CqvNameServer names;
    names.MakeUnique("Shot");
    names.MakeUnique("Shot");
    EXPECT_TRUE(names.Contains("Shot_2"));
    // Release is true only for a name in use, so the second call with the same name returns false.
    EXPECT_TRUE(names.Release("Shot_2"));
    EXPECT_FALSE(names.Release("Shot_2"));
    EXPECT_FALSE(names.Release("Cube"));
    EXPECT_EQ(names.MakeUnique("Shot"), CqvString("Shot_2"));

    // Renaming to the own name keeps it.
    names.Release("Shot_2");
    // The release has to come first; with Shot_2 still registered, the answer would be Shot_2_2.
    EXPECT_EQ(names.MakeUnique("Shot_2"), CqvString("Shot_2"));

    names.Clear();
    EXPECT_FALSE(names.Contains("Shot"));
    EXPECT_EQ(names.MakeUnique("Shot"), CqvString("Shot"));
}

std::string Text(const CqvString& s) { return std::string(s.ToCharString()); }

TEST(NameServer, EqualNamesAreNumberedInOrderAndReleasedNumbersComeBack) {
    CqvNameServer names;
    EXPECT_EQ(Text(names.MakeUnique("Wall")), "Wall");
    EXPECT_EQ(Text(names.MakeUnique("Wall_3")), "Wall_3");
    EXPECT_EQ(Text(names.MakeUnique("Wall")), "Wall_2");
    // Wall_2 was just given and Wall_3 was asked for by name, so the search passes both and stops
    // at 4.
    EXPECT_EQ(Text(names.MakeUnique("Wall")), "Wall_4");
    EXPECT_EQ(Text(names.MakeUnique("wall")), "wall");
    EXPECT_TRUE(names.Release("Wall_2"));
    EXPECT_EQ(Text(names.MakeUnique("Wall")), "Wall_2");
    // The released 2 has been used up again by the call before, and 3 and 4 are still taken, which
    // leaves 5.
    EXPECT_EQ(Text(names.MakeUnique("Wall")), "Wall_5");
    names.Clear();
    EXPECT_EQ(Text(names.MakeUnique("Wall")), "Wall");
    EXPECT_EQ(Text(names.MakeUnique("Wall")), "Wall_2");
}

TEST(NameServer, ManyEqualNamesTakeLinearTime) {
    CqvNameServer names;
    const auto start = std::chrono::steady_clock::now();
    CqvString last;
    for (int i = 0; i < 20000; ++i)
        last = names.MakeUnique("Polyline");
    // The first call keeps the bare name and the second gets _2, so call number n ends in _n.
    EXPECT_EQ(Text(last), "Polyline_20000");
    // Counting from 2 on every call made this 200 million lookups.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

} // namespace
