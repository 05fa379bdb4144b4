// A set of faces of one mesh with a texture-space copy of their
// connectivity: the common data of texture layout and colour gathering.
// The mesh must outlive the patch and stay unedited while it exists.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

class CqvFace;
class CqvTopoMesh;
class CqvTxEdge2D;
class CqvTxFace2D;
class CqvTxPoint2D;
class CqvTxUnfolder;

class CqvTxUVPatch {
public:
    explicit CqvTxUVPatch(CqvTopoMesh* mesh);
    CqvTxUVPatch(const CqvTxUVPatch&) = delete;
    CqvTxUVPatch& operator=(const CqvTxUVPatch&) = delete;
    virtual ~CqvTxUVPatch();

    // False, with the patch left empty, when a face is unusable.
    bool Build(const CqvCollection<CqvFace*>& faces, bool takeExistingCoordinates);
    // The number of faces Build would make of the faces (polygons become
    // their triangles), without building; -1 when Build would refuse them.
    static int CountFaces(const CqvTopoMesh* mesh, const CqvCollection<CqvFace*>& faces);
    void Triangulate();
    void UpdateWorldPositions();

    double GetAreaUV() const;
    double GetTotalArea(bool local) const;
    CqvVect3<double> GetAverageNormal() const;
    CqvVect3<double> GetCentroid() const;
    bool HasCrossingEdges() const;

    // Writes the coordinates (unless kept) and the material into the mesh;
    // the number of patch faces.
    int Apply(int materialId, bool keepCoordinates);
    void RewriteUV();
    void SetMaterial(int materialId);

    // Complete layout into [0, 1]; status 0 done, 1 closed patch (nothing
    // changed), crossing edges, or no usable texture or argument (size
    // 0 x 0), -1 cancelled, else what the unfolder's Minimize answered (a
    // positive value for a layout it doubts). No side exceeds 8192 texels. With energy the
    // patch needs an unfolder; without one the initial layout stands.
    void Layout(int resolution, int& width, int& height, bool useEnergy, bool searchRotation, double angle,
                int faceIndex, int& status);
    void InitialLayout();
    void ProjectAlongNormal(const CqvVect3<double>& n);

    // Takes ownership; a previous unfolder is deleted.
    void SetUnfolder(CqvTxUnfolder* unfolder);
    CqvTxUnfolder* GetUnfolder() const { return m_unfolder; }
    CqvTopoMesh* GetMesh() const { return m_mesh; }

    CqvCollection<CqvTxPoint2D*>& Points() { return m_points; }
    CqvCollection<CqvTxEdge2D*>& Edges() { return m_edges; }
    CqvCollection<CqvTxFace2D*>& Faces() { return m_faces; }
    const CqvCollection<CqvTxPoint2D*>& Points() const { return m_points; }
    const CqvCollection<CqvTxEdge2D*>& Edges() const { return m_edges; }
    const CqvCollection<CqvTxFace2D*>& Faces() const { return m_faces; }

    // Incremented by every border trace.
    int borderStamp = 0;

private:
    void Clear();

    CqvTxUnfolder* m_unfolder = nullptr;
    CqvCollection<CqvTxPoint2D*> m_points;
    CqvCollection<CqvTxEdge2D*> m_edges;
    CqvCollection<CqvTxFace2D*> m_faces;
    CqvTopoMesh* m_mesh;
};

// Whether the segments p1-p2 and q1-q2 cross: the ends of each lie strictly
// on opposite sides of the other's line. Touching, shared ends and
// collinear overlaps do not cross.
bool TxSegmentsCross(double p1u, double p1v, double p2u, double p2v, double q1u, double q1v, double q2u,
                     double q2v);
