// The scene kernel's mesh edits, manipulator drags and pivot operations:
// each builds its action and performs it as one undoable step.
#include "scene/kernel/CsgKernel.h"

#include "scene/actions/CsgBevelAction.h"
#include "scene/actions/CsgCreateFaceAction.h"
#include "scene/actions/CsgDeleteEntitiesAction.h"
#include "scene/actions/CsgDeleteMeshItemsAction.h"
#include "scene/actions/CsgExtrudeAction.h"
#include "scene/actions/CsgGlobalTransformAction.h"
#include "scene/actions/CsgMergeMeshAction.h"
#include "scene/objects/CsgMesh.h"
#include "scene/actions/CsgMeshSetActions.h"
#include "scene/actions/CsgPivotActions.h"
#include "scene/actions/CsgRotateScaleActions.h"
#include "scene/actions/CsgSnapshotEditActions.h"
#include "scene/actions/CsgSplitActions.h"
#include "scene/actions/CsgTransformUVAction.h"
#include "scene/actions/CsgTranslateActions.h"
#include "scene/actions/CsgVertexPositionsAction.h"

// The four Split forms differ in how each end of the cut is given. An edge comes with a point,
// because the edge alone does not say where the cut meets it, while a vertex already has its
// place: edge to vertex takes one point, vertex to vertex none. Each form relies on a
// CsgSplitAction constructor with the same arguments.
void CsgKernel::Split(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge, const CqvVect3<double>& firstPoint,
                      CqvEdge* secondEdge, const CqvVect3<double>& secondPoint,
                      const CqvCollection<CqvVect3<double>>& path) {
    PerformAction(new CsgSplitAction(mesh, face, firstEdge, firstPoint, secondEdge, secondPoint, path),
                  false);
}

void CsgKernel::Split(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge, const CqvVect3<double>& firstPoint,
                      CqvVertex* second, const CqvCollection<CqvVect3<double>>& path) {
    PerformAction(new CsgSplitAction(mesh, face, firstEdge, firstPoint, second, path), false);
}

void CsgKernel::Split(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvEdge* secondEdge,
                      const CqvVect3<double>& secondPoint, const CqvCollection<CqvVect3<double>>& path) {
    PerformAction(new CsgSplitAction(mesh, face, first, secondEdge, secondPoint, path), false);
}

void CsgKernel::Split(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvVertex* second,
                      const CqvCollection<CqvVect3<double>>& path) {
    PerformAction(new CsgSplitAction(mesh, face, first, second, path), false);
}

void CsgKernel::SplitEdge(CsgMesh* mesh, CqvEdge* edge, const CqvVect3<double>& point) {
    PerformAction(new CsgSplitEdgeAction(mesh, edge, point), false);
}

// Every selected edge gets its own split action, and the group ties them together: three selected
// edges in one mesh and two in another make five actions between one begin and one end. Null
// meshes are skipped.
void CsgKernel::SubdivideEdges(const CqvCollection<CsgMesh*>& meshes) {
    BeginActionGroup("Subdivide edges");
    for (int i = 0; i < meshes.GetCount(); ++i) {
        CsgMesh* mesh = meshes[i];
        if (mesh == nullptr)
            continue;
        // Listed first: each split adds edges that are not to be split.
        CqvCollection<CqvEdge*> edges;
        mesh->GetSelectedEdges(edges);
        for (int k = 0; k < edges.GetCount(); ++k)
            PerformAction(new CsgSplitEdgeAction(mesh, edges[k]), false);
    }
    // No path returns between the begin and this call, so the group is closed even when no edge
    // was selected. An early return added above would leave it open.
    EndActionGroup();
}

void CsgKernel::Subdivide(const CqvCollection<CsgMesh*>& meshes, bool wholeMeshes, std::int32_t scheme) {
    PerformAction(new CsgSubdivideAction(meshes, wholeMeshes, scheme), false);
}

void CsgKernel::Triangulate(const CqvCollection<CsgMesh*>& meshes, bool wholeMeshes) {
    PerformAction(new CsgTriangulateAction(meshes, wholeMeshes), false);
}

void CsgKernel::CreateFace(CsgMesh* mesh, const CqvCollection<CqvVertex*>& vertices) {
    PerformAction(new CsgCreateFaceAction(mesh, vertices), false);
}

void CsgKernel::DeleteEntities(const CqvCollection<CqvEntity*>& entities) {
    // The argument refers to a collection the caller still owns, which could change once the group
    // is open. The count test and the action both read this copy, so they see the same entities.
    const CqvCollection<CqvEntity*> list = entities;
    BeginActionGroup(" ");
    // An empty list performs no action, though the group is still opened and closed around it.
    if (list.GetCount() != 0)
        PerformAction(new CsgDeleteEntitiesAction(list), false);
    EndActionGroup();
}

void CsgKernel::DeleteMeshSelectedItems(const CqvCollection<CsgMesh*>& meshes, std::int32_t itemKind) {
    PerformAction(new CsgDeleteMeshSelectedItemsAction(meshes, itemKind), false);
}

void CsgKernel::InvertNormals(const CqvCollection<CsgMesh*>& meshes) {
    PerformAction(new CsgInvertNormalsAction(meshes), false);
}

// The type of the last argument chooses between the two forms: true or false sets the flag form,
// while an int such as 30, or even 1, is taken as an angle. A double such as 30.0 converts equally
// well to both, so the compiler rejects it as ambiguous between them.
void CsgKernel::EditSharpEdges(const CqvCollection<CsgMesh*>& meshes, bool sharp) {
    PerformAction(new CsgEditSharpEdgesAction(meshes, sharp), false);
}

void CsgKernel::EditSharpEdges(const CqvCollection<CsgMesh*>& meshes, std::int32_t angleDegrees) {
    PerformAction(new CsgEditSharpEdgesAction(meshes, angleDegrees), false);
}

void CsgKernel::CutFaces(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                         const CqvCollection<CqvVect3<double>>& outline) {
    PerformAction(new CsgCutFacesAction(mesh, faces, outline), false);
}

void CsgKernel::MergeFaces(CsgMesh* mesh) {
    PerformAction(new CsgMergeFacesAction(mesh), false);
}

void CsgKernel::GlueVertices(CsgMesh* mesh) {
    if (mesh == nullptr)
        return;
    CqvCollection<CqvVertex*> selected;
    mesh->GetSelectedVertices(selected);
    // Exactly two vertices must be selected: with one or three, nothing is performed and no error
    // is given. The pair found here is not passed on, only the mesh, so this test must run right
    // before the action.
    if (selected.GetCount() == 2)
        PerformAction(new CsgGlueVerticesAction(mesh), false);
}

void CsgKernel::Extrude(CsgMesh* mesh, double distance) {
    PerformAction(new CsgExtrudeAction(mesh, distance), false);
}

void CsgKernel::Bevel(CsgMesh* mesh, double size, std::int32_t segments) {
    // At least one segment reaches the action: 0 and -3 both become 1, while 4 stays 4. There is
    // no upper limit here, and the size is passed on as it came, zero and negative values
    // included.
    PerformAction(new CsgBevelAction(mesh, size, segments < 1 ? 1 : segments), false);
}

void CsgKernel::MoveVertices(CsgMesh* mesh, const CqvCollection<int>& indices,
                             const CqvCollection<CqvVect3<double>>& before,
                             const CqvCollection<CqvVect3<double>>& after) {
    PerformAction(new CsgVertexPositionsAction(mesh, indices, before, after), false);
}

// The sources leave the database when the action is done but stay in memory for its Undo. If the
// action is destroyed while they are out, its destructor deletes them, so a caller must not keep
// these pointers beyond the action's life.
void CsgKernel::MergeMesh(const CqvCollection<CsgMesh*>& meshes) {
    PerformAction(new CsgMergeMeshAction(meshes), false);
}

// The manipulator comes as a link, here and in the drag methods below, and not as a bare pointer:
// the link answers null once the manipulator is gone, and an action can wait in the history longer
// than that.
void CsgKernel::TranslatePivots(CsgTransformed* object, const CsgManipTransformLink& manipulator,
                                const CqvVect3<double>& offset) {
    PerformAction(new CsgTranslatePivotsAction(object, manipulator, offset), false);
}

void CsgKernel::TransformPivot(CsgTransformed* object, const CsgTransformParams& manipulatorBefore,
                               const CqvVect3<double>& pivotPoint, const CsgManipTransformLink& manipulator) {
    PerformAction(new CsgTransformPivotAction(object, manipulatorBefore, pivotPoint, manipulator), false);
}

void CsgKernel::TransformUV(CsgMesh* mesh, const std::map<CqvUV*, CqvVect3<double>>& start) {
    PerformAction(new CsgTransformUVAction(mesh, start), false);
}

void CsgKernel::SetGlobalTransform(CsgTransformed* object, const CsgTransformParams& newTransform) {
    PerformAction(new CsgGlobalTransformAction(object, newTransform), false);
}

void CsgKernel::TranslateTransformed(const CsgTransformTargetMap& targets,
                                     const CsgManipTransformLink& manipulator,
                                     const CqvVect3<double>& offset) {
    PerformAction(new CsgTranslateTransformedAction(targets, manipulator, offset), false);
}

// Moving, rotating and scaling each come as a pair whose two forms take the same parameters, so
// the compiler cannot notice a call to the wrong one. The choice between objects and vertices
// rests on the method name alone.
void CsgKernel::TranslateVertices(const CsgTransformTargetMap& targets,
                                  const CsgManipTransformLink& manipulator, const CqvVect3<double>& offset) {
    PerformAction(new CsgTranslateVerticesAction(targets, manipulator, offset), false);
}

void CsgKernel::RotateTransformed(const CsgTransformTargetMap& targets,
                                  const CsgManipTransformLink& manipulator,
                                  const CqvVect3<double>& newRotation) {
    PerformAction(new CsgRotateTransformedAction(targets, manipulator, newRotation), false);
}

void CsgKernel::RotateVertices(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                               const CqvVect3<double>& newRotation) {
    PerformAction(new CsgRotateVerticesAction(targets, manipulator, newRotation), false);
}

void CsgKernel::ScaleTransformed(const CsgTransformTargetMap& targets,
                                 const CsgManipTransformLink& manipulator,
                                 const CqvVect3<double>& newScaling) {
    PerformAction(new CsgScaleTransformedAction(targets, manipulator, newScaling), false);
}

void CsgKernel::ScaleVertices(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                              const CqvVect3<double>& newScaling) {
    PerformAction(new CsgScaleVerticesAction(targets, manipulator, newScaling), false);
}
