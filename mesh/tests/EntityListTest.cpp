// The mesh's own element lists hold links, not pointers: every history of
// edits reads back as the same history on plain pointers would, entry by
// entry and cursor by cursor, through the list itself and through the mesh
// that keeps it. Elements made outside their kind's range are refused.
#include "mesh/CqvEntityList.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Op { kAdd, kInsert, kErase, kAssign, kClear, kFirst, kLast, kNext, kPrevious, kSeek, kReserve };

struct Step {
    Op op;
    int a = 0; // element number (-1: null), index or first
    int b = 0; // element number or last
};

struct History {
    const char* name;
    std::vector<Step> steps;
};

// The list beside the pointers it stands for: a vector for the entries and a
// collection of pointers for the cursor, which the list must move the same way.
class Mirror {
public:
    explicit Mirror(const std::vector<CqvVertex*>& pool) : m_pool(pool) {}

    void Apply(const Step& s) {
        CqvVertex* const x =
            s.a >= 0 && s.a < static_cast<int>(m_pool.size()) ? m_pool[std::size_t(s.a)] : nullptr;
        CqvVertex* const y =
            s.b >= 0 && s.b < static_cast<int>(m_pool.size()) ? m_pool[std::size_t(s.b)] : nullptr;
        const int count = static_cast<int>(m_want.size());
        switch (s.op) {
        case Op::kAdd:
            EXPECT_TRUE(m_list.Add(x));
            m_want.push_back(x);
            m_cursor.Add(x);
            break;
        case Op::kInsert:
            EXPECT_TRUE(m_list.Insert(s.a, y));
            m_want.insert(m_want.begin() + std::clamp(s.a, 0, count), y);
            m_cursor.Insert(s.a, y);
            break;
        case Op::kErase: {
            EXPECT_EQ(m_list.Erase(s.a, s.b), s.a);
            const int from = std::clamp(s.a, 0, count);
            m_want.erase(m_want.begin() + from, m_want.begin() + std::clamp(s.b, from, count));
            m_cursor.Erase(s.a, s.b);
            break;
        }
        case Op::kAssign:
            m_list[s.a] = y;
            m_want[std::size_t(s.a)] = y;
            m_cursor[s.a] = y;
            break;
        case Op::kClear:
            m_list.Clear();
            m_want.clear();
            m_cursor.Clear();
            break;
        case Op::kFirst:
            m_list.First();
            m_cursor.First();
            break;
        case Op::kLast:
            m_list.Last();
            m_cursor.Last();
            break;
        case Op::kNext:
            m_list.Next();
            m_cursor.Next();
            break;
        case Op::kPrevious:
            m_list.Previous();
            m_cursor.Previous();
            break;
        case Op::kSeek:
            m_list.Seek(s.a);
            m_cursor.Seek(s.a);
            break;
        case Op::kReserve:
            m_list.Reserve(s.a);
            m_cursor.Reserve(s.a);
            break;
        }
    }

    void Check() const {
        ASSERT_EQ(m_list.GetCount(), static_cast<int>(m_want.size()));
        for (int i = 0; i < m_list.GetCount(); ++i) {
            EXPECT_EQ(m_list[i], m_want[std::size_t(i)]) << "entry " << i;
            EXPECT_EQ(m_list[i].Get(), m_want[std::size_t(i)]) << "entry " << i;
        }
        ExpectSameCursor(m_list, "list");
        const CqvCollection<CqvVertex*> out = m_list.ToCollection();
        ASSERT_EQ(out.GetCount(), static_cast<int>(m_want.size()));
        for (int i = 0; i < out.GetCount(); ++i)
            EXPECT_EQ(out[i], m_want[std::size_t(i)]) << "copied entry " << i;
        ExpectSameCursor(out, "copy");
        // A copy of the list is a list of its own with the same entries.
        CqvEntityList<CqvVertex> copy = m_list;
        ASSERT_EQ(copy.GetCount(), m_list.GetCount());
        for (int i = 0; i < copy.GetCount(); ++i)
            EXPECT_EQ(copy[i], m_list[i]);
        ExpectSameCursor(copy, "list copy");
    }

private:
    template <class List> void ExpectSameCursor(const List& list, const char* what) const {
        ASSERT_EQ(list.IsValid(), m_cursor.IsValid()) << what;
        if (m_cursor.IsValid()) {
            EXPECT_EQ(list.GetCurrent(), m_cursor.GetCurrent()) << what;
        }
        // Walking on from here meets the same entries.
        List walker = list;
        CqvCollection<CqvVertex*> reference = m_cursor;
        for (int k = 0; k < 3; ++k) {
            walker.Next();
            reference.Next();
            ASSERT_EQ(walker.IsValid(), reference.IsValid()) << what << " step " << k;
            if (reference.IsValid()) {
                EXPECT_EQ(walker.GetCurrent(), reference.GetCurrent()) << what << " step " << k;
            }
        }
    }

    const std::vector<CqvVertex*>& m_pool;
    CqvEntityList<CqvVertex> m_list;
    std::vector<CqvVertex*> m_want;
    CqvCollection<CqvVertex*> m_cursor;
};

TEST(EntityList, HistoriesReadAsOnPointers) {
    std::vector<std::unique_ptr<CqvVertex>> owned;
    std::vector<CqvVertex*> pool;
    for (int i = 0; i < 8; ++i) {
        owned.push_back(std::make_unique<CqvVertex>(i, 0, 0));
        pool.push_back(owned.back().get());
    }
    const std::vector<History> histories = {
        {"appends walked forward and back",
         {{Op::kAdd, 0},
          {Op::kAdd, 1},
          {Op::kAdd, 2},
          {Op::kFirst},
          {Op::kNext},
          {Op::kNext},
          {Op::kNext},
          {Op::kNext},
          {Op::kLast},
          {Op::kPrevious},
          {Op::kPrevious},
          {Op::kPrevious},
          {Op::kPrevious}}},
        {"inserts at the front, middle, end and clamped",
         {{Op::kReserve, 16},
          {Op::kInsert, 0, 2},
          {Op::kInsert, 0, 0},
          {Op::kInsert, 1, 1},
          {Op::kInsert, 3, 4},
          {Op::kInsert, 99, 5},
          {Op::kInsert, -4, 6},
          {Op::kSeek, 2},
          {Op::kInsert, 0, 7}}},
        {"erases in the middle, clamped and empty ranges",
         {{Op::kAdd, 0},
          {Op::kAdd, 1},
          {Op::kAdd, 2},
          {Op::kAdd, 3},
          {Op::kAdd, 4},
          {Op::kAdd, 5},
          {Op::kSeek, 4},
          {Op::kErase, 1, 3},
          {Op::kErase, 3, 2},
          {Op::kErase, -2, 1},
          {Op::kErase, 2, 50},
          {Op::kErase, 7, 9}}},
        {"assignments, nulls and holes",
         {{Op::kAdd, 0},
          {Op::kAdd, -1},
          {Op::kAdd, 2},
          {Op::kAssign, 0, -1},
          {Op::kAssign, 1, 6},
          {Op::kFirst},
          {Op::kNext},
          {Op::kAssign, 2, 7}}},
        {"clear keeps the cursor value",
         {{Op::kAdd, 3},
          {Op::kAdd, 4},
          {Op::kAdd, 5},
          {Op::kSeek, 2},
          {Op::kClear},
          {Op::kAdd, 6},
          {Op::kAdd, 7},
          {Op::kAdd, 0},
          {Op::kFirst},
          {Op::kClear},
          {Op::kPrevious},
          {Op::kPrevious},
          {Op::kAdd, 1}}},
        {"seeks outside the entries",
         {{Op::kAdd, 0},
          {Op::kAdd, 1},
          {Op::kSeek, -5},
          {Op::kNext},
          {Op::kSeek, INT_MAX},
          {Op::kNext},
          {Op::kPrevious},
          {Op::kSeek, 2},
          {Op::kNext},
          {Op::kPrevious},
          {Op::kSeek, 1},
          {Op::kInsert, 0, 5}}},
    };
    for (const History& h : histories) {
        SCOPED_TRACE(h.name);
        Mirror mirror(pool);
        for (std::size_t i = 0; i < h.steps.size(); ++i) {
            SCOPED_TRACE("after step " + std::to_string(i));
            mirror.Apply(h.steps[i]);
            mirror.Check();
        }
    }
}

// The mesh closes the holes detaching leaves, keeping the order, and every
// index it gives matches that order, whichever way the list is read next.
TEST(EntityList, MeshListsKeepOrderAndIndicesThroughCompaction) {
    enum class Edit { kDetach, kAppend, kMoveFace, kStamp, kReadList };
    struct MeshStep {
        Edit edit;
        int which = 0; // position in the expected list (-1: the last)
        int to = 0;
    };
    const std::vector<std::pair<const char*, std::vector<MeshStep>>> histories = {
        {"detach the first, a middle one and the last",
         {{Edit::kDetach, 0}, {Edit::kDetach, 3}, {Edit::kDetach, -1}}},
        {"detach, then append before the list is read",
         {{Edit::kDetach, 2},
          {Edit::kAppend},
          {Edit::kDetach, 1},
          {Edit::kAppend},
          {Edit::kDetach, 6},
          {Edit::kReadList},
          {Edit::kDetach, 0},
          {Edit::kAppend}}},
        {"stamping closes the holes",
         {{Edit::kDetach, 4}, {Edit::kDetach, 4}, {Edit::kStamp}, {Edit::kDetach, 0}, {Edit::kAppend}}},
        {"faces moved to a place",
         {{Edit::kMoveFace, 5, 1}, {Edit::kMoveFace, 0, 99}, {Edit::kDetach, 2}, {Edit::kMoveFace, 1, -3}}},
    };
    for (const auto& [name, steps] : histories) {
        SCOPED_TRACE(name);
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        // A strip of eight triangles over ten vertices.
        std::vector<CqvVertex*> vertices;
        for (int i = 0; i < 10; ++i)
            vertices.push_back(api.AddVertex(i / 2, i % 2, 0));
        std::vector<CqvFace*> faces;
        for (int i = 0; i + 2 < 10; ++i)
            faces.push_back(api.AddTriangle(vertices[std::size_t(i)], vertices[std::size_t(i + 1 + i % 2)],
                                            vertices[std::size_t(i + 2 - i % 2)]));
        ASSERT_EQ(mesh.GetFaceCount(), 8);
        std::vector<CqvVertex*> loose; // detached vertices, kept for appending
        auto expect = [&]() {
            ASSERT_EQ(mesh.GetVertexCount(), static_cast<int>(vertices.size()));
            ASSERT_EQ(mesh.GetFaceCount(), static_cast<int>(faces.size()));
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                EXPECT_EQ(mesh.IndexOfVertex(vertices[i]), static_cast<int>(i));
                EXPECT_EQ(mesh.GetVertex(static_cast<std::uint32_t>(i)), vertices[i]);
            }
            for (std::size_t i = 0; i < faces.size(); ++i)
                EXPECT_EQ(mesh.IndexOfFace(faces[i]), static_cast<int>(i));
            const CqvEntityList<CqvVertex>& list = mesh.Vertices();
            ASSERT_EQ(list.GetCount(), static_cast<int>(vertices.size()));
            for (int i = 0; i < list.GetCount(); ++i)
                EXPECT_EQ(list[i], vertices[std::size_t(i)]) << "vertex " << i;
            const CqvCollection<CqvFace*> copied = mesh.Faces().ToCollection();
            ASSERT_EQ(copied.GetCount(), static_cast<int>(faces.size()));
            for (int i = 0; i < copied.GetCount(); ++i)
                EXPECT_EQ(copied[i], faces[std::size_t(i)]) << "face " << i;
        };
        for (const MeshStep& s : steps) {
            switch (s.edit) {
            case Edit::kDetach: {
                const std::size_t at = s.which < 0 ? vertices.size() - 1 : std::size_t(s.which);
                CqvVertex* v = vertices[at];
                ASSERT_TRUE(mesh.DetachVertex(v));
                vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(at));
                loose.push_back(v);
                break;
            }
            case Edit::kAppend: {
                ASSERT_FALSE(loose.empty());
                CqvVertex* v = loose.back();
                loose.pop_back();
                ASSERT_TRUE(mesh.AppendVertex(v));
                vertices.push_back(v);
                break;
            }
            case Edit::kMoveFace: {
                CqvFace* f = faces[std::size_t(s.which)];
                faces.erase(faces.begin() + s.which);
                mesh.MoveFaceTo(f, s.to);
                faces.insert(faces.begin() + std::clamp(s.to, 0, static_cast<int>(faces.size())), f);
                break;
            }
            case Edit::kStamp:
                mesh.StampVertices(77);
                for (CqvVertex* v : vertices)
                    EXPECT_EQ(v->stamp, 77);
                break;
            case Edit::kReadList:
                expect();
                break;
            }
        }
        expect();
        // The mesh takes the detached ones back, to release them with the rest.
        for (CqvVertex* v : loose)
            ASSERT_TRUE(mesh.AppendVertex(v));
    }
}

// Elements not made with new lie outside their range: no link can name them.
TEST(EntityList, ElementsFromOutsideTheRangeAreRefused) {
    CqvVertex onStack(1, 2, 3);
    CqvUV recordOnStack;
    auto* inRange = new CqvVertex(4, 5, 6);

    CqvEntityList<CqvVertex> list;
    EXPECT_TRUE(list.Add(inRange));
    EXPECT_FALSE(list.Add(&onStack));
    EXPECT_FALSE(list.Insert(0, &onStack));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list[0], inRange);

    CqvTopoMesh mesh;
    EXPECT_FALSE(mesh.AppendVertex(&onStack));
    EXPECT_FALSE(mesh.IsListed(&onStack));
    EXPECT_EQ(onStack.meshSlot, -1);
    EXPECT_FALSE(mesh.AppendVertex(nullptr));
    EXPECT_TRUE(mesh.AppendVertex(inRange));
    EXPECT_TRUE(mesh.AppendVertex(inRange)); // already listed: stays once
    EXPECT_EQ(mesh.GetVertexCount(), 1);
    EXPECT_EQ(mesh.Vertices()[0], inRange);

    EXPECT_FALSE(mesh.AppendUVRecord(&recordOnStack));
    EXPECT_EQ(mesh.UVRecords().GetCount(), 0);
    EXPECT_FALSE(mesh.OwnsUV(&recordOnStack));
    auto* record = new CqvUV;
    EXPECT_TRUE(mesh.AppendUVRecord(record));
    ASSERT_EQ(mesh.UVRecords().GetCount(), 1);
    EXPECT_EQ(mesh.UVRecords()[0], record);
    EXPECT_TRUE(mesh.OwnsUV(record));
}

// Edits given a mesh's own lists add to that mesh; another mesh's lists
// cannot take its elements and the edit is refused untouched.
TEST(EntityList, EditorsTakeOnlyTheirMeshsOwnLists) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own lists" : "another mesh's lists");
        CqvTopoMesh mesh, other;
        CqvTopoMeshAPI api(&mesh);
        CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(1, 1, 0),
                           api.AddVertex(0, 1, 0)};
        CqvCollection<CqvVertex*> corners;
        for (CqvVertex* c : v)
            corners.Add(c);
        CqvFace* quad = api.AddFace(corners);
        ASSERT_NE(quad, nullptr);
        CqvTopoMesh& lists = own ? mesh : other;
        CqvTopoMeshEditor editor(&mesh);
        EXPECT_EQ(editor.SplitFaceAtVertices(quad, v[0], v[2], lists.Faces(), lists.Edges()), own);
        EXPECT_EQ(mesh.GetFaceCount(), own ? 2 : 1);
        EXPECT_EQ(mesh.GetEdgeCount(), own ? 5 : 4);
        EXPECT_EQ(other.GetFaceCount(), 0);
        EXPECT_EQ(other.GetEdgeCount(), 0);
    }
}

} // namespace
