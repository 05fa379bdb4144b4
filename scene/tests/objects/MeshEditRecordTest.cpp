/*
 * Checks that mesh edits can be undone from a record of the faces around the edit instead of a
 * copy of the whole mesh. A table of edits on a decorated 12 x 12 grid is run through each test.
 * Each edit is performed on a fresh document and undone, and most tests also redo it, comparing a
 * textual state, the bytes of a saved file or the addresses of the mesh's entities. Other tests
 * look at flags, owned texture records and an undo that follows a rebuild of the mesh.
 */
#include "MeshActionFixtures.h"
#include "SceneKernelDocument.h"

#include "scene/actions/CsgBevelAction.h"
#include "scene/actions/CsgDeleteMeshItemsAction.h"
#include "scene/actions/CsgExtrudeAction.h"
#include "scene/actions/CsgMeshEditionAction.h"
#include "scene/actions/CsgMeshSetActions.h"
#include "scene/actions/CsgSnapshotEditActions.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A decorated grid of side x side faces in a document.
struct GridDocument {
    // The grid is built and decorated before it enters the document, so none of that work is part
    // of the history.
    explicit GridDocument(int side) : mesh(new CsgMesh) {
        BuildGrid(mesh->GetTopoMesh(), side, side);
        meshact::Decorate(mesh->GetTopoMesh());
        doc.kernel.InsertEntity(mesh, false, false, -1);
    }
    void Perform(CqvAction* action) { doc.kernel.PerformAction(action, false); }
    SceneKernelDocument doc;
    CsgMesh* mesh;
};

// The document as a save writes it, always to the same path: the file
// names its path.
class Saved {
public:
    // mkdtemp writes the final name over the X characters in place, so it needs a writable string.
    // On failure the folder stays empty, which the destructor and Bytes both test for.
    Saved() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tfrecord-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
    }
    ~Saved() {
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    // The destructor removes the folder, so a copy would delete it while the other object still
    // needs it.
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;
    // Writes the database over the same file each time and reads it back in binary mode. Because
    // the path is part of the content, only bytes obtained from the same Saved object can be
    // compared with each other.
    std::string Bytes(CqvDatabase& database) const {
        const std::filesystem::path path = m_folder / "record.qvi";
        if (m_folder.empty() || !database.SaveQvml(CqvString(path.string()), 2, -1, false))
            return "(not saved)";
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path m_folder;
};

CqvCollection<CsgMesh*> One(CsgMesh& m) {
    CqvCollection<CsgMesh*> out;
    out.Add(&m);
    return out;
}

// The record an action undoes from, or null.
const CsgMeshEditRecord* RecordOf(CqvAction* action) {
    // The three action families have no common way to reach a record, so each is tried in turn.
    // The ones that take a list keep a record per mesh; index 0 is enough because the edits here
    // pass a single mesh. The record belongs to the action and lasts no longer than it.
    if (auto* edit = dynamic_cast<CsgMeshEditionAction*>(action))
        return edit->GetRecord();
    if (auto* copies = dynamic_cast<CsgMeshCopiesAction*>(action))
        return copies->GetRecord(0);
    if (auto* deletion = dynamic_cast<CsgDeleteMeshSelectedItemsAction*>(action))
        return deletion->GetRecord(0);
    return nullptr;
}

struct Edit {
    const char* name;
    // Selects the input on a 12 x 12 grid, then makes the action.
    std::function<CqvAction*(CsgMesh&)> make;
};

// List place of the face in column i of row j, with 12 faces to a row: At(5, 5) is 65. Valid only
// for a grid of side 12 that has not been edited yet.
int At(int i, int j) {
    return j * 12 + i;
}

// A row has one vertex more than it has faces, hence 13: VertexAt(6, 6) is 84, and VertexAt(12,
// 12) is 168, the last vertex of the grid.
int VertexAt(int i, int j) {
    return j * 13 + i;
}

// Several rows select places far apart or on the border, so a record has to cover separate regions
// and not just one patch.
const std::vector<Edit>& Edits() {
    static const std::vector<Edit> edits = {
        {"extrude",
         [](CsgMesh& m) {
             m.SetFaceSelected(At(5, 5), true);
             m.SetFaceSelected(At(6, 5), true);
             return new CsgExtrudeAction(&m, 0.5);
         }},
        {"bevel",
         [](CsgMesh& m) {
             m.SetEdgeSelected(
                 m.IndexOfEdge(FindEdgeBetween(m.GetVertex(VertexAt(6, 6)), m.GetVertex(VertexAt(7, 6)))),
                 true);
             // The bevel clears the selection everywhere: a far one must come back.
             m.SetFaceSelected(At(0, 11), true);
             return new CsgBevelAction(&m, 0.2, 2);
         }},
        {"merge faces",
         [](CsgMesh& m) {
             // Three faces in an L, so the merged face is not convex.
             m.SetFaceSelected(At(4, 7), true);
             m.SetFaceSelected(At(5, 7), true);
             m.SetFaceSelected(At(5, 8), true);
             return new CsgMergeFacesAction(&m);
         }},
        {"glue vertices",
         [](CsgMesh& m) {
             // Two neighbours on the left border, so the edge between them collapses when they are
             // glued.
             m.SetVertexSelected(VertexAt(0, 3), true);
             m.SetVertexSelected(VertexAt(0, 4), true);
             return new CsgGlueVerticesAction(&m);
         }},
        {"cut faces",
         [](CsgMesh& m) {
             CqvCollection<CqvFace*> faces;
             // Face 32 covers x from 8 to 9 and y from 2 to 3. The outline keeps 0.2 away from its
             // edges, so the cut stays inside this one face.
             faces.Add(m.GetFace(At(8, 2)));
             CqvCollection<CqvVect3<double>> outline;
             for (const CqvVect3<double>& p : {CqvVect3<double>(8.2, 2.2, 0), CqvVect3<double>(8.8, 2.2, 0),
                                               CqvVect3<double>(8.8, 2.8, 0), CqvVect3<double>(8.2, 2.8, 0)})
                 outline.Add(p);
             return new CsgCutFacesAction(&m, faces, outline);
         }},
        {"triangulate",
         [](CsgMesh& m) {
             m.SetFaceSelected(At(3, 9), true);
             m.SetFaceSelected(At(4, 9), true);
             m.SetFaceSelected(At(11, 0), true);
             return new CsgTriangulateAction(One(m), false);
         }},
        {"subdivide",
         [](CsgMesh& m) {
             m.SetFaceSelected(At(2, 5), true);
             m.SetFaceSelected(At(3, 5), true);
             m.SetFaceSelected(At(0, 11), true);
             return new CsgSubdivideAction(One(m), false, 0);
         }},
        {"slice",
         [](CsgMesh& m) {
             m.SetFaceSelected(At(9, 9), true);
             m.SetFaceSelected(At(9, 10), true);
             return new CsgSubdivideAction(One(m), false, 1);
         }},
        {"delete vertices",
         [](CsgMesh& m) {
             m.SetVertexSelected(VertexAt(6, 6), true);
             m.SetVertexSelected(VertexAt(12, 12), true);
             // A vertex without faces.
             m.GetTopoMesh().AppendVertex(new CqvVertex(20, 20, 0));
             m.SetVertexSelected(m.GetVertexCount() - 1, true);
             return new CsgDeleteMeshSelectedItemsAction(One(m), CsgDeleteMeshSelectedItemsAction::kVertices);
         }},
        {"delete edges",
         [](CsgMesh& m) {
             m.SetEdgeSelected(
                 m.IndexOfEdge(FindEdgeBetween(m.GetVertex(VertexAt(3, 3)), m.GetVertex(VertexAt(4, 3)))),
                 true);
             // An edge on the left border with a face on one side only, beside the inner edge
             // above that has two.
             m.SetEdgeSelected(
                 m.IndexOfEdge(FindEdgeBetween(m.GetVertex(VertexAt(0, 7)), m.GetVertex(VertexAt(0, 8)))),
                 true);
             return new CsgDeleteMeshSelectedItemsAction(One(m), CsgDeleteMeshSelectedItemsAction::kEdges);
         }},
        {"delete faces",
         [](CsgMesh& m) {
             m.SetFaceSelected(At(7, 7), true);
             m.SetFaceSelected(At(8, 7), true);
             m.SetFaceSelected(At(0, 0), true);
             return new CsgDeleteMeshSelectedItemsAction(One(m), CsgDeleteMeshSelectedItemsAction::kFaces);
         }},
    };
    return edits;
}

// Every entity of the mesh in list order.
struct Entities {
    // Keeps addresses, not contents. Two of these are equal only if the same objects stand at the
    // same places in all three lists, a stricter test than equal states.
    explicit Entities(CsgMesh& m) {
        for (int i = 0; i < m.GetVertexCount(); ++i)
            vertices.push_back(m.GetVertex(i));
        for (int i = 0; i < m.GetEdgeCount(); ++i)
            edges.push_back(m.GetEdge(i));
        for (int i = 0; i < m.GetFaceCount(); ++i)
            faces.push_back(m.GetFace(i));
    }
    bool operator==(const Entities&) const = default;
    std::vector<const void*> vertices, edges, faces;
};

// An edit performed on a fresh grid, with the states before and after.
struct Performed {
    // Members are initialized in the order they are declared, and that order matters: the action
    // is made first, so the selection it sets up is already in the starting state, and Save needs
    // both the folder and the document to exist.
    explicit Performed(const Edit& edit)
        : d(12), m(*d.mesh), action(edit.make(m)), before(meshact::State(m)), entitiesBefore(m),
          savedBefore(Save()) {
        d.Perform(action);
        after = meshact::State(m);
        savedAfter = Save();
    }
    std::string Save() { return saved.Bytes(d.doc.Database()); }
    // The tests unpack this struct by position, so adding, removing or moving a member means
    // changing every such binding.
    Saved saved;
    GridDocument d;
    CsgMesh& m;
    CqvAction* action;
    std::string before;
    Entities entitiesBefore;
    std::string savedBefore;
    std::string after;
    std::string savedAfter;
};

// Undo gives back the mesh as it was, down to the entities themselves (a
// deleted face comes back in its own memory), redo the edit's result; the
// record holds the faces around the edit, not the mesh.
TEST(MeshEditRecord, EditsUndoToTheSameEntitiesAndRecordOnlyTheirSurroundings) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        Performed run(edit);
        auto& [saved, d, m, action, before, entitiesBefore, savedBefore, after, savedAfter] = run;
        // An edit that changed nothing would make the undo checks below pass without proving
        // anything.
        ASSERT_NE(after, before);
        ASSERT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
        const CsgMeshEditRecord* record = RecordOf(action);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->IsComplete());
        // The grid has 144 faces, so staying under 60 shows that the record does not cover the
        // whole mesh.
        EXPECT_LT(record->GetFaceCount(), 60);

        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), before);
        // Compared as a plain condition, so a mismatch does not print two whole files.
        EXPECT_TRUE(run.Save() == savedBefore);
        EXPECT_TRUE(Entities(m) == entitiesBefore);
        EXPECT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
        d.doc.Actions().Redo(1);
        EXPECT_EQ(meshact::State(m), after);
        EXPECT_TRUE(run.Save() == savedAfter);
        // The second undo starts from a redone mesh, not from the first result, so it checks that
        // redo leaves the record usable.
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), before);
        EXPECT_TRUE(run.Save() == savedBefore);
    }
}

// Every flag of every entity in list order, with the counts that share a
// word with them (an edge's slot, a face's sides).
std::string Flags(CsgMesh& m) {
    std::string out;
    auto add = [&out](char kind, int i, std::initializer_list<int> values) {
        out += kind + std::to_string(i);
        for (int v : values)
            out += ' ' + std::to_string(v);
        out += '\n';
    };
    for (int i = 0; i < m.GetVertexCount(); ++i) {
        const CqvVertex* v = m.GetVertex(i);
        add('v', i, {v->selected, v->secondarySelected, v->reservedFlag});
    }
    for (int i = 0; i < m.GetEdgeCount(); ++i) {
        const CqvEdge* e = m.GetEdge(i);
        add('e', i, {e->meshSlot, e->selected, e->secondarySelected, e->reservedFlag, e->sharp});
    }
    for (int i = 0; i < m.GetFaceCount(); ++i) {
        const CqvFace* f = m.GetFace(i);
        add('f', i, {f->sideCount, f->index, f->selected, f->secondarySelected, f->reservedFlag});
    }
    return out;
}

// Undo brings back every flag, also those no edit reads, whatever the edit
// did to the entities that carry them.
TEST(MeshEditRecord, UndoBringsBackEveryFlag) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        GridDocument d(12);
        CsgMesh& m = *d.mesh;
        // Made before the flags are set, so the loops also reach the vertex that one edit appends.
        // Undo must therefore return the flags as they are when the action is performed, not when
        // it was made.
        CqvAction* action = edit.make(m);
        for (int i = 0; i < m.GetVertexCount(); ++i) {
            // The different divisors mix the flags: vertex 0 carries only the first, vertex 1 only
            // the second, vertex 9 both and vertex 2 neither. One flag restored in place of
            // another would show.
            m.GetVertex(i)->secondarySelected = i % 3 == 0;
            m.GetVertex(i)->reservedFlag = i % 4 == 1;
        }
        for (int i = 0; i < m.GetEdgeCount(); ++i) {
            m.GetEdge(i)->secondarySelected = i % 3 == 1;
            m.GetEdge(i)->reservedFlag = i % 5 == 2;
            // Adds to the sharp edges the decoration already set instead of clearing them.
            m.GetEdge(i)->sharp = m.GetEdge(i)->sharp || i % 7 == 3;
        }
        for (int i = 0; i < m.GetFaceCount(); ++i) {
            m.GetFace(i)->secondarySelected = i % 3 == 2;
            m.GetFace(i)->reservedFlag = i % 4 == 3;
            // Even places get -1 and odd ones a number such as 1007 for face 7. No face of this
            // grid stands at such a place, so an index recomputed from the list could not pass for
            // a restored one.
            m.GetFace(i)->index = i % 2 == 0 ? -1 : 1000 + i;
        }
        const std::string before = Flags(m);
        const std::string stateBefore = meshact::State(m);
        d.Perform(action);
        ASSERT_NE(meshact::State(m), stateBefore);
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(Flags(m), before);
    }
}

// Texture records the edit makes go with its undo: rounds of undo and redo
// leave the mesh owning as many records as the first round did.
TEST(MeshEditRecord, UndoAndRedoRoundsLeaveNoTextureRecordsBehind) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        Performed run(edit);
        auto& [saved, d, m, action, before, entitiesBefore, savedBefore, after, savedAfter] = run;
        CqvTopoMesh& topo = m.GetTopoMesh();
        int undone = -1, redone = -1;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            d.doc.Actions().Undo(1, false);
            // The first round sets the two reference counts and the later three are held to them.
            // A record left behind by each undo or redo would make the count grow from round to
            // round.
            if (round == 0)
                undone = topo.GetOwnedUVCount();
            EXPECT_EQ(topo.GetOwnedUVCount(), undone);
            d.doc.Actions().Redo(1);
            if (round == 0)
                redone = topo.GetOwnedUVCount();
            EXPECT_EQ(topo.GetOwnedUVCount(), redone);
        }
        EXPECT_TRUE(run.Save() == savedAfter);
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), before);
        EXPECT_TRUE(run.Save() == savedBefore);
        EXPECT_TRUE(CheckMeshInvariants(topo));
    }
}

// A later edit undone from a whole copy of the mesh leaves other entities
// than the recorded ones: the record finds them by their places.
TEST(MeshEditRecord, UndoesAfterALaterUndoRebuiltTheMesh) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        Performed run(edit);
        auto& [saved, d, m, action, before, entitiesBefore, savedBefore, after, savedAfter] = run;
        const Entities entitiesAfter(m);
        // The base action restores from a whole copy. The face is deleted directly to make that
        // undo rebuild the mesh, which replaces its vertices, edges and faces.
        d.Perform(new CsgMeshEditionAction(&m));
        m.DeleteFaceAt(0);
        d.doc.Actions().Undo(1, false);
        ASSERT_EQ(meshact::State(m), after);
        // Confirms the situation the test needs: the mesh looks the same, yet the entities differ
        // from those the edit left. Without this, the undo below could succeed through the old
        // addresses.
        ASSERT_FALSE(Entities(m) == entitiesAfter);

        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), before);
        EXPECT_TRUE(run.Save() == savedBefore);
        EXPECT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
        // Redo has to work on the rebuilt entities as well, and must end in the same state and the
        // same saved bytes as the first do.
        d.doc.Actions().Redo(1);
        EXPECT_EQ(meshact::State(m), after);
        EXPECT_TRUE(run.Save() == savedAfter);
    }
}

} // namespace
