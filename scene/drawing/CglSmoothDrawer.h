// Face drawer whose vertices carry a texture coordinate and the vertex's
// smooth normal on the face (not crossing sharp edges); a drawer for what is
// drawn untextured leaves the texture coordinate out.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityList.h"
#include "scene/drawing/CglFaceDrawer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class CqvFace;
class CqvVertex;

class CglSmoothDrawer : public CglFaceDrawer {
public:
    // Where AddVertex puts the normal and the texture coordinate in a
    // tesselator vertex's data.
    static constexpr int kNormal = 0;
    static constexpr int kTexture = 3;

    // What a corner of the array carries beside its normal and position.
    enum class Corners { kTextured, kUntextured };
    explicit CglSmoothDrawer(Corners corners = Corners::kTextured);

    // Each face's normal is worked out once for the build, not again for
    // every corner of every face around it; what is drawn is the same.
    bool Build(CqvTopoMesh& mesh, CglSubDrawer* filter) override;

    // From this many chosen faces a build walks every vertex's ring first
    // and runs on the cores the process may use, up to four, and indexes the
    // corners it writes (the same corners are drawn); answers the previous
    // count.
    // For tests.
    static int SetThreadedBuildFaces(int faces);
    // The threads such a build runs on, 0 for the cores the process may use;
    // answers the previous value. For tests.
    static int SetBuildThreads(int threads);

    unsigned GetFormat() const override { return m_textured ? kFormatT2F_N3F_V3F : kFormatN3F_V3F; }

    // A threaded build writes each vertex its faces share once, not once per
    // corner: the array's first GetIndexedEntryCount() entries are the
    // vertices that GetIndexedCount() corners name by index, in the order
    // the corners first name them, so that the vertex stage runs once per
    // shared vertex and the array holds no floats twice for such a vertex.
    // The entries past them are corners drawn as they are.
    bool Draw() override;
    void Reset() override;
    const std::uint32_t* GetIndices() const { return m_indices.get(); }
    std::int64_t GetIndexedCount() const { return m_indexedCorners; }
    std::int64_t GetIndexedEntryCount() const { return m_indexedEntries; }

protected:
    void AddVertex(CqvFace* face, CqvHalfEdge* halfEdge) override;
    void EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity) override;
    void AddFaces(const std::vector<CqvFace*>& chosen) override;

private:
    class Run;

    // A build's large tables, not cleared: every entry read is written first.
    // They stay on small pages: large ones measured slower for them in the
    // first build after a load.
    struct FreeBlock {
        void operator()(void* block) const { std::free(block); }
    };
    template <class T> using Scratch = std::unique_ptr<T[], FreeBlock>;
    // Zeroed when asked: fresh pages come zeroed, so that costs no pass.
    template <class T> static Scratch<T> MakeScratch(std::size_t count, bool zeroed = false);

    static CqvVect3<double> FaceNormal(void* drawer, const CqvFace* face);
    static void FillVertex(CqvTesselatorVertex& vertex, CqvFace* face, CqvHalfEdge* halfEdge, void* drawer);
    static void Fill(CqvTesselatorVertex& vertex, const CqvHalfEdge* halfEdge, const CqvVect3<double>& normal);
    // A corner's smooth normal from its vertex's ring, or GetSmoothNormal's
    // where the ring gives none.
    CqvVect3<double> RingCornerNormal(CqvFace* face, CqvHalfEdge* halfEdge) const;
    // What FillVertex gives, the smooth normal read from the vertex's ring
    // when it has one (a face whose corners are all different vertices).
    void FillRingVertex(CqvTesselatorVertex& vertex, CqvFace* face, CqvHalfEdge* halfEdge) const;
    struct Ring;
    // The corner's eight floats as FillRingVertex and WriteVertex write them,
    // given WholeRing's answer for it.
    void WriteRingCorner(CqvFace* face, CqvHalfEdge* halfEdge, const Ring* record, float* out) const;
    // SharedSlot's place for the corner of the whole ring WriteRingCorner would write.
    std::uint32_t CornerSlot(const Ring& record, const CqvHalfEdge* halfEdge) const;

    bool m_textured = true;
    // Floats per corner: 8 with the texture coordinate, 6 without.
    int m_floats = 8;
    // The faces around every vertex, walked once for all its corners.
    void FindRings(int threads);
    // A vertex's smooth normal at the corner of a face is the sum of the
    // normals of the faces around it, from that face on, the same walk as
    // CqvVertex::GetSmoothNormal: false when the vertex has no ring here.
    bool RingNormal(const CqvVertex* vertex, const CqvFace* face, CqvVect3<double>& sum) const;
    void WriteVertex(const CqvTesselatorVertex& vertex, float* out) const;
    // Floats a face's triangles take at most.
    std::int64_t MostFloats(const CqvFace* face) const;
    // False when the runs could not place their triangles (a face whose
    // loop is longer than its side count); the array is then unchanged.
    bool AddFacesThreaded(const std::vector<CqvFace*>& chosen, int threads);
    // Where a ring corner's floats are those of every corner of its vertex
    // (the ring's one float normal and, textured, the texture coordinate of
    // the ring's first corner): the vertex's place in the mesh's list;
    // else kOwnCorner.
    static constexpr std::uint32_t kOwnCorner = 0xFFFFFFFFu;
    std::uint32_t SharedSlot(const CqvHalfEdge* halfEdge, const float* uv) const;

    // While building: the mesh's face list and the normals found so far,
    // by place in that list, each beside its face (null while not worked
    // out), so that a ring's walk checks a face where it reads its normal.
    const CqvEntityList<CqvFace>* m_faces = nullptr;
    struct FaceRecord {
        CqvVect3<double> normal;
        const CqvFace* face;
    };
    Scratch<FaceRecord> m_faceRecords;
    // Set while threads read the normals: a missing one is worked out, not kept.
    bool m_normalsFixed = false;
    // While a threaded build runs: for each vertex, by place in the mesh's
    // vertex list, the faces all the way around it in walking order (their
    // places in the face list), when no crease, border or odd link stops
    // the walk and no face comes twice; a size of 0 leaves the vertex to
    // GetSmoothNormal.
    static constexpr int kRingMost = 8;
    // One cache line each; the vertex at its place in the list is kept here
    // so that a corner's look-up reads no other table.
    struct alignas(64) Ring {
        const CqvVertex* vertex;
        std::int32_t faces[kRingMost];
        // The floats of the normal at every corner, when one for all.
        float normal[3];
        // The texture coordinate's floats at the ring's first corner.
        float uv[2];
        unsigned char size;
        bool same;
    };
    const CqvEntityList<CqvVertex>* m_meshVertices = nullptr;
    Scratch<Ring> m_rings;
    // The ring record kept for the vertex at its list place, or null.
    const Ring* RingOf(const CqvVertex* vertex) const;
    // The vertex's ring when it has one float normal for every corner (the
    // sums from every face of the ring round to the same floats: nearly
    // always, their orders differ in the last bits of the doubles at most)
    // and the face is in it; null otherwise.
    const Ring* WholeRing(const CqvVertex* vertex, const CqvFace* face) const;
    std::uint32_t SharedSlot(const Ring& record, const CqvHalfEdge* halfEdge, const float* uv) const;

    Scratch<std::uint32_t> m_indices;
    std::int64_t m_indexCapacity = 0;
    std::int64_t m_indexedCorners = 0;
    std::int64_t m_indexedEntries = 0;
};
