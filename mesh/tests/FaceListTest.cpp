// A face's lazily allocated lists against the collection they stand for.
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int> Contents(const CqvCollection<int>& c) {
    std::vector<int> out;
    for (int i = 0; i < c.GetCount(); ++i)
        out.push_back(c[i]);
    return out;
}

std::vector<int> Contents(const CqvFaceList<int>& l) {
    std::vector<int> out;
    for (int i = 0; i < l.GetCount(); ++i)
        out.push_back(l[i]);
    return out;
}

enum Op { kAdd, kErase, kClear, kReserve, kAssign };
struct Step {
    Op op;
    int a;
    int b;
};

// Each history is played on both; after every step they hold the same, and
// the collection the list turns into holds it too.
TEST(FaceListTest, FollowsTheCollectionThroughEdits) {
    const std::vector<std::vector<Step>> histories = {
        {{kAdd, 1, 0}, {kAdd, 2, 0}, {kAdd, 3, 0}, {kAdd, 4, 0}, {kAdd, 5, 0}, {kAdd, 6, 0}},
        {{kAdd, 1, 0}, {kAdd, 2, 0}, {kAdd, 3, 0}, {kErase, 1, 2}, {kErase, 0, 9}, {kAdd, 7, 0}},
        {{kAdd, 1, 0}, {kErase, -3, 0}, {kErase, 5, 9}, {kErase, 1, 0}, {kClear, 0, 0}, {kAdd, 2, 0}},
        {{kReserve, 3, 0}, {kAdd, 8, 0}, {kReserve, 0, 0}, {kAssign, 5, 0}, {kAdd, 9, 0}, {kAssign, 0, 0}},
        {{kAssign, 2, 0}, {kErase, 0, 1}, {kErase, 0, 1}, {kAdd, 4, 0}, {kClear, 0, 0}, {kClear, 0, 0}},
    };
    for (std::size_t h = 0; h < histories.size(); ++h) {
        CqvCollection<int> expected;
        CqvFaceList<int> list;
        for (std::size_t s = 0; s < histories[h].size(); ++s) {
            const Step& step = histories[h][s];
            switch (step.op) {
            case kAdd:
                expected.Add(step.a);
                list.Add(step.a);
                break;
            case kErase:
                EXPECT_EQ(expected.Erase(step.a, step.b), list.Erase(step.a, step.b));
                break;
            case kClear:
                expected.Clear();
                list.Clear();
                break;
            case kReserve:
                expected.Reserve(step.a);
                list.Reserve(step.a);
                break;
            case kAssign: {
                CqvCollection<int> source;
                for (int i = 0; i < step.a; ++i)
                    source.Add(10 * i);
                expected = source;
                list = source;
                break;
            }
            }
            SCOPED_TRACE(testing::Message() << "history " << h << " step " << s);
            EXPECT_EQ(Contents(list), Contents(expected));
            const CqvCollection<int> converted = list;
            EXPECT_EQ(Contents(converted), Contents(expected));
        }
    }
}

// An element of the list itself, added while the list grows, arrives intact.
TEST(FaceListTest, AddsItsOwnElementAcrossGrowth) {
    CqvFaceList<int> list;
    for (int i = 0; i < 9; ++i)
        list.Add(list.GetCount() == 0 ? 5 : list[list.GetCount() - 1] + 1);
    EXPECT_EQ(Contents(list), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
    for (int i = 0; i < 8; ++i)
        list.Add(list[0]);
    ASSERT_EQ(list.GetCount(), 17);
    EXPECT_EQ(list[16], 5);
}

// Copies own their elements: changing one leaves the other, and a copy of
// itself keeps what it had.
TEST(FaceListTest, CopiesAreIndependent) {
    CqvFaceList<CqvVect3<double>> uv;
    uv.Add(CqvVect3<double>(0.25, 0.5, 1.0));
    uv.Add(CqvVect3<double>(0.75, 0.125, 1.0));
    CqvFaceList<CqvVect3<double>> copy(uv);
    CqvFaceList<CqvVect3<double>> assigned;
    assigned.Add(CqvVect3<double>(9, 9, 9));
    assigned = uv;
    uv[0].x = 3.0;
    uv.Clear();
    for (const CqvFaceList<CqvVect3<double>>* l : {&copy, &assigned}) {
        ASSERT_EQ(l->GetCount(), 2);
        EXPECT_EQ((*l)[0].x, 0.25);
        EXPECT_EQ((*l)[1].y, 0.125);
    }
    CqvFaceList<CqvVect3<double>>& self = copy;
    copy = self;
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy[1].x, 0.75);
    EXPECT_EQ(uv.GetCount(), 0);
}

// The face's material calls on the lazy list, down to empty and back.
TEST(FaceListTest, FaceMaterialsGoEmptyAndBack) {
    CqvFace face;
    EXPECT_TRUE(face.HasNoMaterial());
    face.AddMaterialId(3);
    face.AddMaterialId(3);
    face.AddMaterialId(4);
    EXPECT_EQ(Contents(face.GetMaterialIds()), (std::vector<int>{3, 4}));
    EXPECT_TRUE(face.RemoveMaterialId(3));
    EXPECT_FALSE(face.RemoveMaterialId(3));
    EXPECT_TRUE(face.RemoveMaterialId(4));
    EXPECT_TRUE(face.HasNoMaterial());
    face.SetMaterialIds(face.GetMaterialIds());
    EXPECT_TRUE(face.HasNoMaterial());
    face.SetMaterialId(7);
    face.SetMaterialIds(face.materialIds);
    EXPECT_EQ(Contents(face.materialIds), (std::vector<int>{7}));
}


// The lists and the buffer live beside the faces: each face sees its own,
// a copy between faces copies, and a face made where another lay starts
// empty, also where that one's memory went back without its destructor (as
// an undo record hands back the faces it kept).
TEST(FaceListTest, SideEntriesBelongToTheirFace) {
    auto fill = [](CqvFace& f, int id) {
        f.AddMaterialId(id);
        f.uvCache.Add(CqvVect3<double>(id, 0.5, 1.0));
        f.auxBuffer.reset(new unsigned char[4]{static_cast<unsigned char>(id), 0, 0, 0});
    };
    auto expectEmpty = [](const CqvFace& f) {
        EXPECT_TRUE(f.HasNoMaterial());
        EXPECT_EQ(f.uvCache.GetCount(), 0);
        EXPECT_FALSE(f.auxBuffer);
    };
    CqvFace outside; // not in the faces' range
    auto a = std::make_unique<CqvFace>();
    auto b = std::make_unique<CqvFace>();
    for (CqvFace* f : {&outside, a.get(), b.get()})
        expectEmpty(*f);
    fill(outside, 3);
    fill(*a, 5);
    expectEmpty(*b);
    EXPECT_EQ(Contents(outside.materialIds), (std::vector<int>{3}));
    EXPECT_EQ(Contents(a->materialIds), (std::vector<int>{5}));
    EXPECT_EQ(a->uvCache[0].x, 5.0);
    EXPECT_EQ(a->auxBuffer[0], 5);
    EXPECT_EQ(outside.auxBuffer[0], 3);

    b->materialIds = a->materialIds;
    b->uvCache = outside.uvCache;
    a->materialIds.Clear();
    EXPECT_TRUE(a->HasNoMaterial());
    EXPECT_EQ(Contents(b->materialIds), (std::vector<int>{5}));
    ASSERT_EQ(b->uvCache.GetCount(), 1);
    EXPECT_EQ(b->uvCache[0].x, 3.0);

    // Deleted and made again in the same memory.
    CqvFace* const at = b.get();
    b.reset();
    b = std::make_unique<CqvFace>();
    ASSERT_EQ(b.get(), at);
    expectEmpty(*b);

    // The memory handed back with the entries still set.
    fill(*b, 8);
    CqvEntityPool<CqvFace>::Instance().Release(b.release());
    auto c = std::make_unique<CqvFace>();
    ASSERT_EQ(c.get(), at);
    expectEmpty(*c);
}

} // namespace
