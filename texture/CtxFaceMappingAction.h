// New texture coordinates laid on a list of faces of one mesh, undone from
// the records the faces' corners held before. A mapping gives the corners
// of one vertex one new record where the old mapping may have kept them
// apart (seams) or shared them with faces outside the list, so writing one
// value per record back cannot restore them: each side keeps, per corner,
// which record it holds (as a group of corners), each record's value, and a
// corner outside the list that holds it too, if any. The faces are named by
// their place in the mesh, and records by corners, since an undo or redo of
// a whole-mesh copy replaces faces and records but keeps their order.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgKernelAction.h"

#include <vector>

class CqvFace;
class CqvHalfEdge;
class CsgMesh;

class CtxFaceMappingAction : public CsgKernelAction {
public:
    // Made before the mapping: takes what the faces' corners hold now.
    CtxFaceMappingAction(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces);
    ~CtxFaceMappingAction() override;

    // After the mapping, before the action is performed: takes the mapped state.
    void TakeMapped();

    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    struct Corner {
        int face; // place in the mesh's face list
        int corner;
    };
    struct Side {
        std::vector<int> group; // per corner; -1: no record
        std::vector<CqvVect3<double>> values; // per group
        std::vector<Corner> outside; // per group; face -1: held by listed corners only
    };
    void Take(Side& side) const;
    void Write(const Side& target, const Side& current);
    // The half-edge of each listed corner now; null where the mesh lost it.
    std::vector<CqvHalfEdge*> CornersNow() const;
    CqvHalfEdge* CornerNow(const Corner& corner) const;

    CsgMesh* m_mesh;
    std::vector<int> m_faces; // places, each once
    std::vector<Corner> m_corners;
    Side m_before;
    Side m_after;
};
