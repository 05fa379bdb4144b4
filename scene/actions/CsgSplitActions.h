// Splitting one face between two ends, and one edge at a point, undone from a
// record of what the split made: the new elements are merged back and the
// merged ones put back where they were, with their start and selection.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgKernelAction.h"

#include <utility>
#include <vector>

class CqvEdge;
class CqvFace;
class CqvVertex;
class CsgMesh;

// One end of a split: an existing vertex, or a point on an edge that the
// split cuts first. Indices, not pointers: undo and redo replace elements.
struct CsgSplitEnd {
    int edge = -1;
    // The edge's ends when the action was built: primary half-edge origin first.
    int edgeStart = -1;
    int edgeEnd = -1;
    CqvVect3<double> point;
    // Given for a vertex end; made by Do for an edge end.
    int vertex = -1;
    int createdEdge = -1;
    bool edgeWasSelected = false;

    bool IsEdgeEnd() const { return edge != -1; }
    bool IsSet() const { return edge != -1 || vertex != -1; }
};

// What a split changes beside the new elements, by index: the first corners
// of the faces around it (splits and merges start loops anew), the sharp
// flags of their edges (a face merge recomputes them) and the selection of
// their edges and corners.
class CsgTouchedElements {
public:
    void Clear() {
        m_corners.clear();
        m_sharp.clear();
        m_selectedCorners.clear();
    }
    // The faces on both sides of the edge.
    void RecordAround(CsgMesh& mesh, CqvEdge* edge);
    void Record(CsgMesh& mesh, CqvFace* face);
    void Restore(CsgMesh& mesh) const;

private:
    std::vector<std::pair<int, int>> m_corners;
    // Ends of an edge and its flags.
    struct Sharp {
        int from, to;
        bool sharp, selected;
    };
    std::vector<Sharp> m_sharp;
    // The corners' selection: merging edges back can clear it.
    std::vector<std::pair<int, bool>> m_selectedCorners;
};

// The mesh as a face split found it, by index: the split appends its edges,
// inner vertices, texture records and face, and changes the face's loop only.
// Taking those back needs no face merge, which refuses a face with no
// neighbour (a lone quad) and dissolves straight corners.
struct CsgFaceSplitRecord {
    int edgeCount = -1;
    int vertexCount = -1;
    std::vector<int> loop; // the face's edges in loop order
};

class CsgSplitAction : public CsgKernelAction {
public:
    // Edge and point, edge and point.
    CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge, const CqvVect3<double>& firstPoint,
                   CqvEdge* secondEdge, const CqvVect3<double>& secondPoint,
                   const CqvCollection<CqvVect3<double>>& path);
    // Edge and point, vertex.
    CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvEdge* firstEdge, const CqvVect3<double>& firstPoint,
                   CqvVertex* second, const CqvCollection<CqvVect3<double>>& path);
    // Vertex, edge and point.
    CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvEdge* secondEdge,
                   const CqvVect3<double>& secondPoint, const CqvCollection<CqvVect3<double>>& path);
    // Vertex, vertex.
    CsgSplitAction(CsgMesh* mesh, CqvFace* face, CqvVertex* first, CqvVertex* second,
                   const CqvCollection<CqvVect3<double>>& path);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

    int GetFace() const { return m_face; }
    int GetCreatedFace() const { return m_createdFace; }
    const CsgSplitEnd& GetFirstEnd() const { return m_first; }
    const CsgSplitEnd& GetSecondEnd() const { return m_second; }

private:
    CsgSplitAction(CsgMesh* mesh, CqvFace* face, const CqvCollection<CqvVect3<double>>& path);
    void SetEdgeEnd(CsgSplitEnd& end, CqvEdge* edge, const CqvVect3<double>& point);
    void SetVertexEnd(CsgSplitEnd& end, CqvVertex* vertex);
    // The face the ends lie in when none was given; null for none.
    CqvFace* FindFace(CqvVertex* first, CqvVertex* second);
    void SplitFace(CqvVertex* first, CqvVertex* second);

    CsgMesh* m_mesh;
    CsgSplitEnd m_first;
    CsgSplitEnd m_second;
    CqvCollection<CqvVect3<double>> m_path;
    int m_face = -1;
    int m_createdFace = -1;
    // The split face's selection and first corner, to give them back.
    bool m_faceWasSelected = false;
    int m_faceFirstCorner = -1;
    CsgTouchedElements m_touched;
    CsgFaceSplitRecord m_split;
    bool m_savedUnedited = true;
};

// What splitting one edge changes at its far end, to take the split back in
// place: where the edge's far half-edge stood among the end vertex's
// half-edges, whether it was the vertex's lead, and the vertex's selection
// (the new piece's selection settles it).
struct CsgSplitEdgeJoint {
    int slot = -1;
    bool lead = false;
    bool endSelected = false;
};

class CsgSplitEdgeAction : public CsgKernelAction {
public:
    CsgSplitEdgeAction(CsgMesh* mesh, CqvEdge* edge, const CqvVect3<double>& point);
    // At the middle.
    CsgSplitEdgeAction(CsgMesh* mesh, CqvEdge* edge);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

    int GetCreatedEdge() const { return m_end.createdEdge; }

private:
    CsgMesh* m_mesh;
    CsgSplitEnd m_end;
    bool m_middle;
    CsgSplitEdgeJoint m_joint;
    CsgTouchedElements m_touched;
    bool m_savedUnedited = true;
};
