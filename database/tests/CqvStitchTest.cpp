/*
 * Checks how CqvStitch::ComputeGroups numbers linked shots, and how CqvHotSpot stores its link and
 * view settings. StitchFixture turns ids and pairs into shots and a symmetric link map;
 * ComputeGroups then writes a group number into the shots and records the numbers it used in
 * m_groups. Hand-made cases fix the rules, and random graphs are compared with OracleGroups, a
 * separate union-find model of the same numbering.
 */
#include "database/shots/CqvStitch.h"
#include "database/contours/CqvHotSpot.h"
#include "database/shots/CqvShot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Lies above any number handed out here, since no stitch has more than 9 shots, so reading 99
// means the shot was left untouched.
constexpr int kOldGroup = 99;

// A stitch over shots with the given ids, each shot holding kOldGroup, and
// the pairs linked symmetrically as the project reader fills them.
struct StitchFixture {
    StitchFixture(const std::vector<std::int32_t>& ids, const std::vector<std::pair<int, int>>& pairs) {
        for (std::int32_t id : ids) {
            auto shot = std::make_unique<CqvShot>();
            shot->SetStitchGroup(kOldGroup);
            // The stitch gets a plain pointer while the map below takes ownership; moving the
            // unique_ptr does not move the shot, so the pointer stays valid.
            stitch.m_shots[id] = shot.get();
            shots[id] = std::move(shot);
        }
        for (const auto& [a, b] : pairs) {
            stitch.m_links[a][b] = true;
            stitch.m_links[b][a] = true;
        }
    }
    int Group(std::int32_t id) const { return shots.at(id)->GetStitchGroup(); }

    // Declared before stitch and so destroyed after it, which keeps the stitch's plain pointers
    // valid for its whole life.
    std::map<std::int32_t, std::unique_ptr<CqvShot>> shots;
    CqvStitch stitch;
};

TEST(Stitch, ComputeGroupsCases) {
    struct Case {
        std::vector<std::int32_t> shots;
        std::vector<std::pair<int, int>> pairs;
        std::map<std::int32_t, int> groups;
        std::set<int> numbers;
    };
    const Case cases[] = {
        {{1, 2, 3}, {{1, 2}, {2, 3}}, {{1, 1}, {2, 1}, {3, 1}}, {1}},
        // Shot 2 has no link: it uses up number 2 and keeps its old number.
        {{1, 2}, {{1, 1}}, {{1, 1}, {2, kOldGroup}}, {1, 2}},
        {{1, 2, 3, 4}, {{1, 2}, {3, 4}}, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}, {1, 2}},
        // Lone self-linked shots are numbered before every other group.
        {{1, 2, 3}, {{1, 2}, {3, 3}}, {{1, 2}, {2, 2}, {3, 1}}, {1, 2}},
        // Links through a shot outside the stitch join nothing: each shot uses up
        // a number and keeps its old one.
        {{1, 3}, {{1, 7}, {7, 3}}, {{1, kOldGroup}, {3, kOldGroup}}, {1, 2}},
    };
    for (const Case& c : cases) {
        StitchFixture f(c.shots, c.pairs);
        // ComputeGroups gets no const view of the links, so a copy is kept to show that it did not
        // use them up while walking the graph.
        const CqvStitch::LinkMap before = f.stitch.m_links;
        f.stitch.ComputeGroups();
        for (const auto& [id, group] : c.groups)
            EXPECT_EQ(f.Group(id), group) << "shot " << id << " of case with " << c.shots.size() << " shots";
        EXPECT_EQ(f.stitch.m_groups, c.numbers);
        EXPECT_EQ(f.stitch.m_links, before) << "the stitch's own links stay unchanged";
    }
}

TEST(Stitch, ComputeGroupsKeepsEarlierNumbers) {
    StitchFixture f({1, 2}, {{1, 2}});
    f.stitch.m_groups = {40};
    f.stitch.ComputeGroups();
    // Numbering starts at 1 and not after 40: earlier entries are kept in the set but do not move
    // the counter.
    EXPECT_EQ(f.stitch.m_groups, (std::set<int>{1, 40}));
    EXPECT_EQ(f.Group(1), 1);
}

// The numbering by union-find: lone self-linked shots first, in id order;
// then, by smallest remaining id, each connected set of stitched shots takes
// the next number, and a shot without any link uses one up and keeps its own.
std::map<std::int32_t, int> OracleGroups(const std::vector<std::int32_t>& ids,
                                         const std::vector<std::pair<int, int>>& pairs, int& used) {
    std::map<std::int32_t, std::int32_t> parent;
    for (std::int32_t id : ids)
        parent[id] = id;
    // Follows parents to the root and points visited nodes at their grandparents, which shortens
    // later searches.
    auto find = [&](std::int32_t x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    std::set<std::int32_t> selfLinked;
    std::set<std::int32_t> linkedToOther;
    // Both ends of a pair must be in ids. An unknown id would get parent 0 from the map and join
    // unrelated shots through it.
    for (const auto& [a, b] : pairs) {
        if (a == b) {
            selfLinked.insert(a);
        } else {
            linkedToOther.insert(a);
            linkedToOther.insert(b);
            parent[find(a)] = find(b);
        }
    }
    std::map<std::int32_t, int> groups;
    int counter = 1;
    for (std::int32_t id : ids)
        if (selfLinked.count(id) != 0 && linkedToOther.count(id) == 0)
            groups[id] = counter++;
    std::set<std::int32_t> done;
    for (std::int32_t id : ids) {
        if (groups.count(id) != 0 || done.count(id) != 0)
            continue;
        if (linkedToOther.count(id) == 0) {
            groups[id] = kOldGroup;
        } else {
            for (std::int32_t other : ids)
                if (linkedToOther.count(other) != 0 && find(other) == find(id)) {
                    groups[other] = counter;
                    done.insert(other);
                }
        }
        // Raised for an unlinked shot as well. With shots 1 and 2 and the pair 1-1, shot 1 takes
        // 1, shot 2 keeps 99 but uses up 2, and used becomes 2.
        ++counter;
    }
    used = counter - 1;
    return groups;
}

TEST(Stitch, ComputeGroupsMatchesUnionFindOnRandomGraphs) {
    std::mt19937 random(20261217);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + static_cast<int>(random() % 9);
        std::vector<std::int32_t> ids;
        // Ids start above 2^24, where float can no longer hold every integer, so an id rounded
        // through float would name the wrong shot.
        std::int32_t id = 16777216;
        for (int i = 0; i < count; ++i) {
            // Steps of 1 to 3 keep the ids distinct and ascending, which OracleGroups needs to
            // serve the smallest id first.
            id += 1 + static_cast<std::int32_t>(random() % 3);
            ids.push_back(id);
        }
        std::vector<std::pair<int, int>> pairs;
        const int pairCount = static_cast<int>(random() % (count + 2));
        // The two draws may be evaluated in either order; that merely swaps the ends of a
        // symmetric link.
        for (int i = 0; i < pairCount; ++i)
            pairs.emplace_back(ids[random() % ids.size()], ids[random() % ids.size()]);

        int used = 0;
        const std::map<std::int32_t, int> expected = OracleGroups(ids, pairs, used);
        StitchFixture f(ids, pairs);
        f.stitch.ComputeGroups();
        for (std::int32_t shot : ids)
            ASSERT_EQ(f.Group(shot), expected.at(shot)) << "round " << round << " shot " << shot;
        std::set<int> numbers;
        for (int n = 1; n <= used; ++n)
            numbers.insert(n);
        ASSERT_EQ(f.stitch.m_groups, numbers) << "round " << round;
    }
}

TEST(HotSpot, Defaults) {
    CqvHotSpot spot;
    EXPECT_EQ(spot.GetKind(), CqvContour::k3D);
    EXPECT_EQ(spot.GetNodeCount(), 0);
    EXPECT_EQ(spot.m_linkType, CqvHotSpot::kLinkHttp);
    EXPECT_EQ(spot.m_targetKind, CqvHotSpot::kTargetSame);
    EXPECT_FALSE(spot.m_cFlag);
    EXPECT_EQ(spot.m_viewPan, 0);
    EXPECT_EQ(spot.GetId(), kNoElementId);
}

TEST(HotSpot, WithoutViewKeepsHasViewFalse) {
    // Filled as the reader does when the hot spot names no target view.
    CqvHotSpot spot;
    spot.SetLinkAddress("http://example.org/room");
    spot.SetLinkType(CqvHotSpot::kLinkOther);
    spot.SetTargetKind(CqvHotSpot::kTargetName);
    spot.SetDescription("Hall");
    spot.SetTargetName("frame_1");
    spot.AppendNode(0.0, 0.0, 1.0);
    // Filling in the link, texts and a node does not switch the view on; that takes SetHasView.
    EXPECT_FALSE(spot.HasView());
    EXPECT_EQ(spot.GetLinkAddress(), CqvString("http://example.org/room"));
    EXPECT_EQ(spot.GetDescription(), CqvString("Hall"));
    EXPECT_EQ(spot.GetTargetName(), CqvString("frame_1"));
    EXPECT_EQ(spot.m_linkType, CqvHotSpot::kLinkOther);
    EXPECT_EQ(spot.m_targetKind, CqvHotSpot::kTargetName);

    spot.SetHasView(true);
    spot.SetViewPan(30);
    spot.SetViewTilt(-5);
    spot.SetViewFieldOfView(70);
    EXPECT_TRUE(spot.HasView());
    EXPECT_EQ(spot.m_viewTilt, -5);
}

} // namespace
