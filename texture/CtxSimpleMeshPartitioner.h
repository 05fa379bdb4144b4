// Splits the faces of one mesh object into texture patches: groups of
// edge-connected faces whose normals stay within half an angle of their
// seed's normal. Faces are ordered by their place in the mesh's face list,
// never by address, so a partition is the same on every run. The mesh is
// read, never changed, and must not change while the partitioner works.
#pragma once

#include "foundation/core/CqvCollection.h"

#include <unordered_map>
#include <vector>

class CqvFace;
class CsgMesh;

class CtxSimpleMeshPartitioner {
public:
    using FaceList = CqvCollection<CqvFace*>;

    explicit CtxSimpleMeshPartitioner(CsgMesh* object);
    CtxSimpleMeshPartitioner(const CtxSimpleMeshPartitioner&) = delete;
    CtxSimpleMeshPartitioner& operator=(const CtxSimpleMeshPartitioner&) = delete;
    virtual ~CtxSimpleMeshPartitioner() = default;

    // Flood fill in mesh order; always true.
    bool PartitionSimple(double angle);
    // Largest patch first at every stage, then borders relaxed, patches
    // split into connected pieces and small pieces merged. False, with no
    // patch, when the mesh has no face.
    bool PartitionGreedy(double angle);

    // Splits every patch that no flat map fits in two, along the surface,
    // and again, until each piece fits or is one face; the pieces take the
    // patch's place in order. The mesh must carry the matrix its patches
    // are laid out with. Answers the number of splits.
    int SplitUnflattenable();

    // One face list per patch, in creation order.
    CqvCollection<FaceList>& GetPatches() { return m_patches; }
    const CqvCollection<FaceList>& GetPatches() const { return m_patches; }

    // The steps of the partitions, on the current patch list. Angles in degrees.
    void GrowPatch(CqvFace* seed, double angle);
    int MeasurePatch(CqvFace* seed, double angle);
    void RelaxBoundaries(double angle);
    // Appends the edge-connected pieces of the faces to the patch list.
    void SplitComponents(const FaceList& faces);
    void MergeTinyCompatiblePatches(int maxFaces, double angle);
    void MergeEnclosedSmallPatches(double ratio);
    void MergeSmallCompatiblePatches(double ratio, double angle);

private:
    // Reads the mesh's face list and clears the done flags.
    void Index();
    int PositionOf(const CqvFace* face) const;
    // Depth-first growth from the seed into out, flagging faces done.
    void Grow(CqvFace* seed, double angle, FaceList& out);
    template <class Test> void MergePatches(Test test);

    CqvCollection<FaceList> m_patches;
    CsgMesh* m_object;
    // By place in the mesh's face list.
    std::vector<CqvFace*> m_faces;
    std::unordered_map<const CqvFace*, int> m_positions;
    std::vector<char> m_done;
    std::vector<char> m_candidates;
};
