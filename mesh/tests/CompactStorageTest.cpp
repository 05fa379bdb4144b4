// The compact stores inside the entities (texture slots of a half-edge, the
// half-edge list of a vertex) against the standard containers they stand
// for, and the release of shared texture records.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvUVSlots.h"
#include "mesh/CqvVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, CqvUV*>> Entries(const CqvUVSlots& slots) {
    std::vector<std::pair<int, CqvUV*>> out;
    for (const auto& [channel, uv] : slots)
        out.emplace_back(channel, uv);
    return out;
}

std::vector<std::pair<int, CqvUV*>> Entries(const std::map<int, CqvUV*>& map) {
    return {map.begin(), map.end()};
}

// The slots step by step against a std::map on the records a, b and c.
void CheckSlotsAgainstAMap(CqvUV* a, CqvUV* b, CqvUV* c) {
    enum Kind { kSet, kIndex, kErase, kClear };
    struct Step {
        Kind kind;
        int channel;
        CqvUV* uv;
    };
    // Each run moves between the one-word form (channel 0, a record) and
    // the table (other channels, null records, several channels).
    const std::vector<std::vector<Step>> runs = {
        {{kSet, 0, a}, {kSet, 0, b}, {kErase, 0, nullptr}, {kErase, 0, nullptr}},
        {{kSet, 0, nullptr}, {kSet, 0, a}, {kErase, 1, nullptr}, {kErase, 0, nullptr}},
        {{kSet, 2, a}, {kSet, 0, b}, {kSet, -1, c}, {kSet, 1, nullptr}, {kErase, 0, nullptr}, {kSet, 0, a}},
        {{kSet, 0, a}, {kIndex, 3, b}, {kErase, 3, nullptr}, {kErase, 0, nullptr}, {kSet, 0, c}},
        {{kSet, 0, a}, {kSet, 5, b}, {kClear, 0, nullptr}, {kSet, 0, c}, {kIndex, 0, a}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        CqvUVSlots slots;
        std::map<int, CqvUV*> reference;
        for (std::size_t s = 0; s < runs[r].size(); ++s) {
            const Step& step = runs[r][s];
            switch (step.kind) {
            case kSet:
                slots.Set(step.channel, step.uv);
                reference[step.channel] = step.uv;
                break;
            case kIndex:
                slots[step.channel] = step.uv;
                reference[step.channel] = step.uv;
                break;
            case kErase:
                EXPECT_EQ(slots.erase(step.channel), reference.erase(step.channel)) << r << "/" << s;
                break;
            case kClear:
                slots.clear();
                reference.clear();
                break;
            }
            ASSERT_EQ(Entries(slots), Entries(reference)) << r << "/" << s;
            EXPECT_EQ(slots.empty(), reference.empty());
            EXPECT_EQ(slots.size(), reference.size());
            for (int channel = -1; channel <= 5; ++channel) {
                const auto it = reference.find(channel);
                EXPECT_EQ(slots.Get(channel), it == reference.end() ? nullptr : it->second);
                EXPECT_EQ(slots.count(channel), reference.count(channel));
            }
            const CqvUVSlots copy(slots);
            EXPECT_EQ(Entries(copy), Entries(reference));
        }
    }
}

} // namespace

TEST(CompactStorage, TextureSlotsReadLikeAMap) {
    CqvUV records[3];
    CheckSlotsAgainstAMap(&records[0], &records[1], &records[2]);
}

// Records from their pool take the one-word form on channel 0; one made
// elsewhere goes to the table. Both read the same.
TEST(CompactStorage, TextureSlotsOfPoolRecordsReadLikeAMap) {
    static_assert(sizeof(CqvUVSlots) == 4);
    CqvUV* a = new CqvUV;
    CqvUV* b = new CqvUV;
    CqvUV outside;
    CheckSlotsAgainstAMap(a, b, &outside);
    CheckSlotsAgainstAMap(&outside, a, b);
    delete b;
    delete a;
}

TEST(CompactStorage, HalfEdgeListsKeepArrivalOrderPastTheInlineRoom) {
    // A fan of ten edges at one vertex, then every other one removed.
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* hub = api.AddVertex(0, 0, 0);
    std::vector<CqvHalfEdge*> expected;
    std::vector<CqvEdge*> spokes;
    for (int i = 0; i < 10; ++i) {
        CqvEdge* e = api.AddEdge(hub, api.AddVertex(1, i, 0));
        ASSERT_NE(e, nullptr);
        spokes.push_back(e);
        expected.push_back(e->GetHalfEdgeFrom(hub));
    }
    ASSERT_EQ(hub->halfEdges.GetCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(hub->halfEdges[i], expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(hub->halfEdge, expected[0]);
    for (int i = 0; i < 10; i += 2) {
        ++mesh.stamp;
        ASSERT_TRUE(mesh.DeleteEdge(spokes[static_cast<std::size_t>(i)]));
    }
    ASSERT_EQ(hub->halfEdges.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(hub->halfEdges[i], expected[static_cast<std::size_t>(2 * i + 1)]);
    EXPECT_EQ(hub->halfEdge, expected[1]);
    const CqvHalfEdgeList copy(hub->halfEdges);
    ASSERT_EQ(copy.GetCount(), 5);
    EXPECT_EQ(copy[4], expected[9]);
}

// The list step by step against a vector, across the inline room and back;
// copies of each form read the same.
TEST(CompactStorage, HalfEdgeListsFollowAVector) {
    enum Op { kAdd, kErase, kClear, kCopy };
    struct Step {
        Op op;
        int a;
        int b;
    };
    std::vector<CqvHalfEdge*> pool;
    for (int i = 0; i < 12; ++i)
        pool.push_back(new CqvHalfEdge(nullptr, nullptr));
    const std::vector<std::vector<Step>> histories = {
        // Up to the inline room and past it, then back down.
        {{kAdd, 0, 5}, {kErase, 1, 3}, {kAdd, 5, 9}, {kErase, 0, 6}, {kCopy, 0, 0}, {kAdd, 9, 12}},
        // Out, cleared, and refilled on the heap; copied into a list that
        // holds fewer.
        {{kAdd, 0, 9}, {kClear, 0, 0}, {kAdd, 3, 6}, {kCopy, 0, 0}, {kErase, -2, 1}, {kErase, 2, 99}},
        // Exactly the inline room, one over, one back.
        {{kAdd, 0, 4}, {kCopy, 0, 0}, {kAdd, 4, 5}, {kErase, 4, 5}, {kCopy, 0, 0}, {kAdd, 0, 12}},
    };
    for (std::size_t hi = 0; hi < histories.size(); ++hi) {
        CqvHalfEdgeList list;
        std::vector<CqvHalfEdge*> expected;
        for (std::size_t si = 0; si < histories[hi].size(); ++si) {
            const Step& step = histories[hi][si];
            switch (step.op) {
            case kAdd:
                for (int i = step.a; i < step.b; ++i) {
                    list.Add(pool[static_cast<std::size_t>(i)]);
                    expected.push_back(pool[static_cast<std::size_t>(i)]);
                }
                break;
            case kErase: {
                const int n = static_cast<int>(expected.size());
                const int from = std::clamp(step.a, 0, n);
                const int to = std::clamp(step.b, from, n);
                EXPECT_EQ(list.Erase(step.a, step.b), step.a);
                expected.erase(expected.begin() + from, expected.begin() + to);
                break;
            }
            case kClear:
                list.Clear();
                expected.clear();
                break;
            case kCopy: {
                // Into a list holding a short and a long run.
                CqvHalfEdgeList small, large;
                small.Add(pool[11]);
                for (CqvHalfEdge* h : pool)
                    large.Add(h);
                small = list;
                large = list;
                const CqvHalfEdgeList made(list);
                for (const CqvHalfEdgeList* c : {&std::as_const(small), &std::as_const(large), &made}) {
                    ASSERT_EQ(c->GetCount(), static_cast<int>(expected.size()));
                    for (std::size_t i = 0; i < expected.size(); ++i)
                        EXPECT_EQ((*c)[static_cast<int>(i)], expected[i]);
                }
                break;
            }
            }
            SCOPED_TRACE(testing::Message() << "history " << hi << " step " << si);
            ASSERT_EQ(list.GetCount(), static_cast<int>(expected.size()));
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(list[static_cast<int>(i)], expected[i]);
        }
    }
    for (CqvHalfEdge* h : pool)
        delete h;
}

// The vertex's flags sit in the room after its list: filling the list past
// its inline room, copying onto it and emptying it leave them as they were.
TEST(CompactStorage, VertexFlagsOutliveItsListEdits) {
    static_assert(sizeof(CqvVertex) == 56);
    std::vector<CqvHalfEdge*> pool;
    for (int i = 0; i < 9; ++i)
        pool.push_back(new CqvHalfEdge(nullptr, nullptr));
    CqvHalfEdgeList longList;
    for (CqvHalfEdge* h : pool)
        longList.Add(h);
    const bool flags[][3] = {{true, false, true}, {false, true, false}, {true, true, true}};
    for (const auto& f : flags) {
        CqvVertex v(1, 2, 3);
        v.selected = f[0];
        v.secondarySelected = f[1];
        v.reservedFlag = f[2];
        auto expectFlags = [&](const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(v.selected, f[0]);
            EXPECT_EQ(v.secondarySelected, f[1]);
            EXPECT_EQ(v.reservedFlag, f[2]);
        };
        for (int i = 0; i < 4; ++i)
            v.halfEdges.Add(pool[static_cast<std::size_t>(i)]);
        expectFlags("inline");
        v.halfEdges.Add(pool[4]);
        expectFlags("on the heap");
        v.halfEdges.Erase(0, 5);
        v.halfEdges = longList;
        expectFlags("copied onto");
        EXPECT_EQ(v.halfEdges.GetCount(), 9);
        v.halfEdges.Clear();
        expectFlags("cleared");
        EXPECT_EQ(v.halfEdges.GetCount(), 0);
    }
    for (CqvHalfEdge* h : pool)
        delete h;
}

TEST(CompactStorage, ClearReleasesEachSharedRecordOnce) {
    auto& pool = CqvEntityPool<CqvUV>::Instance();
    const auto before = pool.LiveCount();
    {
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvVertex* a = api.AddVertex(0, 0, 0);
        CqvVertex* b = api.AddVertex(1, 0, 0);
        CqvVertex* c = api.AddVertex(1, 1, 0);
        CqvVertex* d = api.AddVertex(0, 1, 0);
        // One record on two corners of two faces, listed and adopted too.
        CqvUV* shared = new CqvUV(CqvVect3<double>(0.5, 0.5, 0));
        CqvCollection<CqvVertex*> first, second;
        for (CqvVertex* v : {a, b, c})
            first.Add(v);
        for (CqvVertex* v : {a, c, d})
            second.Add(v);
        CqvCollection<CqvUV*> uvs;
        uvs.Add(shared);
        uvs.Add(new CqvUV(CqvVect3<double>(1, 0, 0)));
        uvs.Add(shared);
        ASSERT_NE(api.AddFaceWithUVs(first, uvs), nullptr);
        ASSERT_NE(api.AddFaceWithUVs(second, uvs), nullptr);
        mesh.AppendUVRecord(shared);
        mesh.AdoptUV(shared);
        // A record the half-edges no longer hold, owned only through the list.
        mesh.AppendUVRecord(new CqvUV);
        EXPECT_EQ(pool.LiveCount() - before, 3);
        // A stale stamp equal to the marks Clear uses changes nothing.
        shared->stamp = INT32_MIN;
        mesh.Clear();
        EXPECT_EQ(pool.LiveCount(), before);
        EXPECT_EQ(mesh.GetFaceCount(), 0);
    }
    EXPECT_EQ(pool.LiveCount(), before);
}

// A half-edge's texture records and channel live beside it: each half-edge
// sees its own, a copy between half-edges copies, the records convert to
// slots as an undo record takes them, and a half-edge made where another lay
// starts with none and on channel 0, also where that one's memory went back
// without its destructor.
TEST(CompactStorage, HalfEdgeSideEntriesBelongToTheirHalfEdge) {
    static_assert(sizeof(CqvHalfEdge) == 24);
    CqvUV* r0 = new CqvUV;
    CqvUV* r1 = new CqvUV;
    auto fill = [&](CqvHalfEdge& h, int channel) {
        h.SetUV(0, r0);
        h.SetUV(3, r1);
        h.channel = channel;
    };
    auto expectEmpty = [](const CqvHalfEdge& h) {
        EXPECT_TRUE(h.uvs.empty());
        EXPECT_EQ(h.uvs.size(), 0u);
        EXPECT_EQ(h.FindUV(0), nullptr);
        EXPECT_EQ(static_cast<std::int32_t>(h.channel), 0);
        EXPECT_EQ(h.uvs.begin(), h.uvs.end());
    };
    const std::vector<std::pair<int, CqvUV*>> filled = {{0, r0}, {3, r1}};

    CqvHalfEdge outside(nullptr, nullptr); // not in the half-edges' range
    auto a = std::make_unique<CqvHalfEdge>(nullptr, nullptr);
    auto b = std::make_unique<CqvHalfEdge>(nullptr, nullptr);
    for (CqvHalfEdge* h : {&outside, a.get(), b.get()})
        expectEmpty(*h);
    fill(outside, 3);
    a->SetUV(0, r1);
    expectEmpty(*b);
    EXPECT_EQ(Entries(outside.uvs), filled);
    EXPECT_EQ(outside.GetCurrentUV(), r1);
    EXPECT_EQ(a->GetCurrentUV(), r1);
    EXPECT_EQ(a->uvs.count(0), 1u);
    EXPECT_EQ(a->uvs.find(3), a->uvs.end());

    const CqvUVSlots taken = outside.uvs;
    b->uvs = taken;
    b->channel = outside.channel;
    outside.uvs.erase(3);
    outside.channel = 0;
    EXPECT_EQ(Entries(taken), filled);
    EXPECT_EQ(Entries(b->uvs), filled);
    EXPECT_EQ(b->GetCurrentUV(), r1);
    EXPECT_EQ(Entries(outside.uvs), (std::vector<std::pair<int, CqvUV*>>{{0, r0}}));
    EXPECT_EQ(outside.GetCurrentUV(), r0);
    a->uvs = outside.uvs;
    EXPECT_EQ(a->FindUV(0), r0);
    outside.uvs.clear();
    expectEmpty(outside);

    // One made outside the range gives up its entries as it goes.
    auto& uvStore = CqvSideStore<CqvHalfEdge, CqvUVSlots>::Instance();
    auto& channelStore = CqvSideStore<CqvHalfEdge, std::int32_t>::Instance();
    const auto uvsOutside = uvStore.OutsideCount();
    const auto channelsOutside = channelStore.OutsideCount();
    {
        CqvHalfEdge passing(nullptr, nullptr);
        fill(passing, 3);
        EXPECT_EQ(uvStore.OutsideCount(), uvsOutside + 1);
        EXPECT_EQ(channelStore.OutsideCount(), channelsOutside + 1);
    }
    EXPECT_EQ(uvStore.OutsideCount(), uvsOutside);
    EXPECT_EQ(channelStore.OutsideCount(), channelsOutside);

    // Deleted and made again in the same memory.
    CqvHalfEdge* const at = b.get();
    b.reset();
    b = std::make_unique<CqvHalfEdge>(nullptr, nullptr);
    ASSERT_EQ(b.get(), at);
    expectEmpty(*b);
    EXPECT_EQ(a->FindUV(0), r0);

    // The memory handed back with the entries still set.
    fill(*b, 3);
    CqvEntityPool<CqvHalfEdge>::Instance().Release(b.release());
    auto c = std::make_unique<CqvHalfEdge>(nullptr, nullptr);
    ASSERT_EQ(c.get(), at);
    expectEmpty(*c);

    // Both halves of an edge made there start as empty.
    auto d = std::make_unique<CqvHalfEdge>(nullptr, nullptr);
    fill(*c, 3);
    fill(*d, 2);
    CqvHalfEdge* const older = c.get();
    CqvHalfEdge* const newer = d.get();
    CqvEntityPool<CqvHalfEdge>::Instance().Release(c.release());
    CqvEntityPool<CqvHalfEdge>::Instance().Release(d.release());
    auto edge = std::make_unique<CqvEdge>(nullptr, nullptr);
    ASSERT_EQ(edge->halfEdge.Get(), newer);
    ASSERT_EQ(edge->halfEdge->twin.Get(), older);
    expectEmpty(*edge->halfEdge);
    expectEmpty(*edge->halfEdge->twin);
    delete r1;
    delete r0;
}

// An edge's slot and a face's side count share a word with the flags: each
// keeps its whole range, the extremes included, whatever the flags hold,
// and writing either leaves the other as it was.
TEST(CompactStorage, PackedCountsAndFlagsKeepEachOther) {
    static_assert(sizeof(CqvEdge) == 12);
    static_assert(sizeof(CqvFace) == 20);
    EXPECT_EQ(CqvMeshSlotBound<CqvEdge>::largest, CqvEdge::kMeshSlotLargest);
    const std::int32_t slots[] = {-1, 0, 1, 4096, CqvEdge::kMeshSlotLargest - 1, CqvEdge::kMeshSlotLargest};
    const std::int32_t sides[] = {0, 2, 3, 4, 1 << 20, CqvFace::kSideCountLargest};
    auto edgeFlags = [](const CqvEdge& e) {
        return int(e.selected) | int(e.secondarySelected) << 1 | int(e.reservedFlag) << 2 | int(e.sharp) << 3;
    };
    auto faceFlags = [](const CqvFace& f) {
        return int(f.selected) | int(f.secondarySelected) << 1 | int(f.reservedFlag) << 2;
    };
    CqvEdge* e = new CqvEdge(nullptr, nullptr);
    CqvFace* f = new CqvFace;
    for (int flags = 0; flags < 16; ++flags) {
        for (std::size_t i = 0; i < std::size(slots); ++i) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << " value " << i);
            e->meshSlot = slots[i];
            e->selected = flags & 1;
            e->secondarySelected = flags & 2;
            e->reservedFlag = flags & 4;
            e->sharp = flags & 8;
            EXPECT_EQ(e->meshSlot, slots[i]);
            e->meshSlot = slots[std::size(slots) - 1 - i];
            EXPECT_EQ(edgeFlags(*e), flags);
            EXPECT_EQ(e->meshSlot, slots[std::size(slots) - 1 - i]);

            f->sideCount = sides[i];
            f->selected = flags & 1;
            f->secondarySelected = flags & 2;
            f->reservedFlag = flags & 4;
            f->meshSlot = INT32_MAX;
            f->index = -1;
            EXPECT_EQ(f->sideCount, sides[i]);
            f->sideCount = sides[std::size(sides) - 1 - i];
            EXPECT_EQ(faceFlags(*f), flags & 7);
            EXPECT_EQ(f->sideCount, sides[std::size(sides) - 1 - i]);
            EXPECT_EQ(f->meshSlot, INT32_MAX);
        }
    }
    delete f;
    delete e;
}

namespace {

// Lowers the number of edges a mesh lists, so that a test reaches it.
class EdgeSlotBound {
public:
    explicit EdgeSlotBound(std::int32_t largest) : m_saved(CqvMeshSlotBound<CqvEdge>::largest) {
        CqvMeshSlotBound<CqvEdge>::largest = largest;
    }
    ~EdgeSlotBound() { CqvMeshSlotBound<CqvEdge>::largest = m_saved; }
    EdgeSlotBound(const EdgeSlotBound&) = delete;
    EdgeSlotBound& operator=(const EdgeSlotBound&) = delete;

private:
    std::int32_t m_saved;
};

} // namespace

// A mesh whose edge list is full refuses one more edge as an allocation
// failure, before it touches anything: the listed edges keep their places
// and flags, the refused edge stays unlisted, and an edge already listed is
// still accepted as the no-op it always was.
TEST(CompactStorage, AFullEdgeListRefusesOneMore) {
    constexpr int kRoom = 4;
    CqvTopoMesh mesh;
    std::vector<CqvVertex*> vertices;
    for (int i = 0; i <= kRoom + 1; ++i) {
        vertices.push_back(new CqvVertex(i, 0, 0));
        mesh.AppendVertex(vertices.back());
    }
    std::vector<CqvEdge*> edges;
    for (int i = 0; i <= kRoom; ++i)
        edges.push_back(new CqvEdge(vertices[static_cast<std::size_t>(i)], vertices[static_cast<std::size_t>(i) + 1]));
    CqvEdge* refused = edges.back();
    {
        const EdgeSlotBound bound(kRoom - 1);
        for (int i = 0; i < kRoom; ++i) {
            mesh.AppendEdge(edges[static_cast<std::size_t>(i)]);
            edges[static_cast<std::size_t>(i)]->sharp = i % 2 == 1;
            edges[static_cast<std::size_t>(i)]->selected = i % 2 == 0;
        }
        EXPECT_THROW(mesh.AppendEdge(refused), std::bad_alloc);
        EXPECT_THROW(mesh.AppendEdge(refused), std::bad_alloc);
        EXPECT_NO_THROW(mesh.AppendEdge(edges[1]));
        EXPECT_FALSE(mesh.IsListed(refused));
        EXPECT_EQ(refused->meshSlot, -1);
        ASSERT_EQ(mesh.GetEdgeCount(), kRoom);
        for (int i = 0; i < kRoom; ++i) {
            SCOPED_TRACE(i);
            CqvEdge* e = edges[static_cast<std::size_t>(i)];
            EXPECT_EQ(mesh.Edges()[i], e);
            EXPECT_EQ(e->meshSlot, i);
            EXPECT_EQ(mesh.IndexOfEdge(e), i);
            EXPECT_EQ(e->sharp, i % 2 == 1);
            EXPECT_EQ(e->selected, i % 2 == 0);
        }
        EXPECT_EQ(mesh.GetVertexCount(), kRoom + 2);
    }
    // Past the test's bound the mesh takes it as before.
    mesh.AppendEdge(refused);
    EXPECT_EQ(mesh.IndexOfEdge(refused), kRoom);
}

// A face of more sides than its count holds is refused as an allocation
// failure before any edge is read, and its memory goes back.
TEST(CompactStorage, AFaceOfTooManySidesIsRefused) {
    auto& pool = CqvEntityPool<CqvFace>::Instance();
    const auto before = pool.LiveCount();
    CqvEdge* const edges[3] = {nullptr, nullptr, nullptr};
    for (const int n : {CqvFace::kSideCountLargest + 1, INT32_MAX}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(new CqvFace(edges, n), std::bad_alloc);
        EXPECT_EQ(pool.LiveCount(), before);
    }
    CqvFace* empty = new CqvFace(edges, 0);
    EXPECT_EQ(empty->sideCount, 0);
    delete empty;
}
