// A mesh object whose surface wraps the solid tetrahedra of a Delaunay
// tetrahedralization of calibrated points. A tetrahedron is solid when its
// corners lie, on balance, between its circumcentre and the cameras that saw
// them; the surface is every face where a solid tetrahedron meets one that is
// not. Fills and carves force single tetrahedra solid or free and patch the
// surface with separate triangles; the next BuildSurface after Clear welds it
// again. Points and the surface share the mesh's own coordinates: the point
// operations and picking take world points through the object's matrix.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/objects/CqvRefFace.h"
#include "scene/objects/CsgMesh.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

class ColorPoint3d;
class CqvVertex;
class DelaunayTree;
class Tetrahedron;

class CsgSculptMesh : public CsgMesh {
public:
    CsgSculptMesh();
    CsgSculptMesh(const CsgSculptMesh&) = delete;
    CsgSculptMesh& operator=(const CsgSculptMesh&) = delete;
    ~CsgSculptMesh() override;

    // The mesh with the outlines of the highlighted tetrahedra.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void DrawHover(CsgDrawContext&) override {}
    void DrawActive(CsgDrawContext&) override {}
    // Pick mode 2 (objects that track the mouse): the nearest surface
    // triangle, the hit its centroid in world space and the component its
    // index. Other modes pick as any mesh.
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    bool TracksHover() const override { return true; }

    // A new tetrahedralization holding only the eight bounding corners; every
    // point, forced state, record and highlight goes.
    void Reset();
    // One data point (world space at the identity transform) seen along the
    // direction; a point that coincides with one already there is dropped.
    void InsertPoint(const Vect& point, const Vect& direction);
    // Adds the whole boundary of the solid region to the (cleared) mesh, the
    // triangles sharing their vertices and edges.
    void BuildSurface();
    // Fill the free tetrahedron in front of the surface triangle under the
    // world point, or carve the solid one behind it; refused changes leave
    // everything as it was.
    void FillAt(const Vect& point);
    void CarveAt(const Vect& point);
    // The tetrahedra that a carve (solid) or a fill (free) at the world point
    // would change.
    void HighlightAt(const Vect& point);
    void ClearHighlight();
    // Empties the mesh; the tetrahedra forget the vertices and triangles
    // that went with it.
    void Clear();

    // The neighbours on the other side of solidity: the free ones of a solid
    // tetrahedron, the solid ones of a free one (by the cached flags).
    int CountOppositeNeighbours(const Tetrahedron* t) const;
    // Gives each corner of t a vertex, shared with the solid tetrahedra
    // around that corner that are connected to t through solid ones.
    void LinkCornerVertices(Tetrahedron* t);
    // A separate triangle a, b, c for the face of the tetrahedron toward its
    // neighbour, recorded in the tetrahedron's slot of that face.
    CqvRefFace* AddBoundaryTriangle(CqvVertex* a, CqvVertex* b, CqvVertex* c, Tetrahedron* tetrahedron,
                                    Tetrahedron* neighbour);
    // Deletes the record's triangle with the edges and vertices no other face
    // uses, and the record; nothing for null.
    void RemoveBoundaryTriangle(CqvRefFace* record);

    // The source of the points' small offsets, for repeatable runs.
    void SeedJitter(std::uint32_t seed) { m_random.seed(seed); }
    DelaunayTree* GetTetrahedralization() { return m_tree.get(); }
    const CqvCollection<CqvRefFace*>& GetBoundaryRecords() const { return m_records; }
    Tetrahedron* GetSolidHighlight() const { return m_solidHighlight; }
    Tetrahedron* GetFreeHighlight() const { return m_freeHighlight; }

private:
    // The tetrahedron under a world point and the face the point lies on;
    // false when the location finds none.
    bool LocateAt(const Vect& point, Tetrahedron*& q, int& k);
    // Forgets every corner link and deletes every record; the mesh elements
    // they named are not touched.
    void DropSurfaceLinks();
    // The corners of face i of t, wound so that the normal leaves t (outward)
    // or enters it.
    void FaceCorners(const Tetrahedron* t, int i, bool outward, const ColorPoint3d* out[3]) const;
    CqvRefFace* AddSeparateTriangle(const Tetrahedron* of, int face, bool outward, Tetrahedron* tetrahedron,
                                    Tetrahedron* neighbour);

    std::unique_ptr<DelaunayTree> m_tree;
    CqvCollection<CqvRefFace*> m_records;
    Tetrahedron* m_solidHighlight = nullptr;
    Tetrahedron* m_freeHighlight = nullptr;
    // Every tetrahedron holding a corner link, so that the links can be
    // dropped without walking the tree.
    std::vector<Tetrahedron*> m_linked;
    std::minstd_rand m_random;
};
