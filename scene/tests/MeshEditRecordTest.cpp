#include "MeshActionFixtures.h"
#include "SceneKernelDocument.h"

#include "scene/CsgBevelAction.h"
#include "scene/CsgExtrudeAction.h"
#include "scene/CsgMeshEditionAction.h"
#include "scene/CsgSnapshotEditActions.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A decorated grid of side x side faces in a document.
struct GridDocument {
    explicit GridDocument(int side) : mesh(new CsgMesh) {
        BuildGrid(mesh->GetTopoMesh(), side, side);
        meshact::Decorate(mesh->GetTopoMesh());
        doc.kernel.InsertEntity(mesh, false, false, -1);
    }
    void Perform(CqvAction* action) { doc.kernel.PerformAction(action, false); }
    SceneKernelDocument doc;
    CsgMesh* mesh;
};

struct Edit {
    const char* name;
    // Selects the input on a 12 x 12 grid, then makes the action.
    std::function<CqvAction*(CsgMesh&)> make;
};

int At(int i, int j) {
    return j * 12 + i;
}

int VertexAt(int i, int j) {
    return j * 13 + i;
}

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
             m.SetFaceSelected(At(4, 7), true);
             m.SetFaceSelected(At(5, 7), true);
             m.SetFaceSelected(At(5, 8), true);
             return new CsgMergeFacesAction(&m);
         }},
        {"glue vertices",
         [](CsgMesh& m) {
             m.SetVertexSelected(VertexAt(0, 3), true);
             m.SetVertexSelected(VertexAt(0, 4), true);
             return new CsgGlueVerticesAction(&m);
         }},
        {"cut faces",
         [](CsgMesh& m) {
             CqvCollection<CqvFace*> faces;
             faces.Add(m.GetFace(At(8, 2)));
             CqvCollection<CqvVect3<double>> outline;
             for (const CqvVect3<double>& p : {CqvVect3<double>(8.2, 2.2, 0), CqvVect3<double>(8.8, 2.2, 0),
                                               CqvVect3<double>(8.8, 2.8, 0), CqvVect3<double>(8.2, 2.8, 0)})
                 outline.Add(p);
             return new CsgCutFacesAction(&m, faces, outline);
         }},
    };
    return edits;
}

// Every entity of the mesh in list order.
struct Entities {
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
    explicit Performed(const Edit& edit)
        : d(12), m(*d.mesh), action(edit.make(m)), before(meshact::State(m)), entitiesBefore(m) {
        d.Perform(action);
        after = meshact::State(m);
    }
    GridDocument d;
    CsgMesh& m;
    CqvAction* action;
    std::string before;
    Entities entitiesBefore;
    std::string after;
};

// Undo gives back the mesh as it was, down to the entities themselves (a
// deleted face comes back in its own memory), redo the edit's result; the
// record holds the faces around the edit, not the mesh.
TEST(MeshEditRecord, EditsUndoToTheSameEntitiesAndRecordOnlyTheirSurroundings) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        Performed run(edit);
        auto& [d, m, action, before, entitiesBefore, after] = run;
        ASSERT_NE(after, before);
        ASSERT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
        if (auto* meshEdit = dynamic_cast<CsgMeshEditionAction*>(action)) {
            ASSERT_NE(meshEdit->GetRecord(), nullptr);
            EXPECT_TRUE(meshEdit->GetRecord()->IsComplete());
            EXPECT_LT(meshEdit->GetRecord()->GetFaceCount(), 60);
        }

        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), before);
        EXPECT_TRUE(Entities(m) == entitiesBefore);
        EXPECT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
        d.doc.Actions().Redo(1);
        EXPECT_EQ(meshact::State(m), after);
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), before);
    }
}

// A later edit undone from a whole copy of the mesh leaves other entities
// than the recorded ones: the record finds them by their places.
TEST(MeshEditRecord, UndoesAfterALaterUndoRebuiltTheMesh) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        Performed run(edit);
        auto& [d, m, action, before, entitiesBefore, after] = run;
        const Entities entitiesAfter(m);
        d.Perform(new CsgMeshEditionAction(&m));
        m.DeleteFaceAt(0);
        d.doc.Actions().Undo(1, false);
        ASSERT_EQ(meshact::State(m), after);
        ASSERT_FALSE(Entities(m) == entitiesAfter);

        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(meshact::State(m), before);
        EXPECT_TRUE(CheckMeshInvariants(m.GetTopoMesh()));
        d.doc.Actions().Redo(1);
        EXPECT_EQ(meshact::State(m), after);
    }
}

} // namespace
