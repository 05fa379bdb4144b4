// Undo record of one local mesh edit: the state of every vertex, edge, face,
// half-edge and texture record around the edit's input (the faces within
// two rings of vertex neighbours of it), taken before the edit, and the
// entities the edit made and deleted, noted while it runs. Deleted entities
// keep their memory until the record is restored or dropped, so an undo puts
// them back where they were; what the edit made is destroyed. The record
// costs what the edit touches, not the whole mesh.
//
// Entities are found again at undo by their places in the mesh after the
// edit (list slots, an edge's side, a record's holder), so a later undo that
// rebuilt the mesh as an equal copy still restores this one.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/text/CqvString.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityJournal.h"
#include "mesh/CqvHalfEdgeList.h"
#include "mesh/CqvUVSlots.h"
#include "scene/graph/CsgTransformParams.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CqvEdge;
class CqvFace;
class CqvHalfEdge;
class CqvUV;
class CqvVertex;
class CsgMesh;

class CsgMeshEditRecord {
public:
    // The edit's input: the area is around these, and around the whole
    // selection for an edit that may change the selection anywhere.
    struct Seeds {
        const CqvCollection<CqvFace*>* faces = nullptr;
        const CqvCollection<CqvEdge*>* edges = nullptr;
        const CqvCollection<CqvVertex*>* vertices = nullptr;
        bool wholeSelection = false;
    };
    // Takes the state around the seeds, then notes entities until End.
    CsgMeshEditRecord(CsgMesh& mesh, const Seeds& seeds);
    ~CsgMeshEditRecord();
    CsgMeshEditRecord(const CsgMeshEditRecord&) = delete;
    CsgMeshEditRecord& operator=(const CsgMeshEditRecord&) = delete;

    // After the edit: stops noting and learns where everything is now.
    void End();
    // Puts the mesh back as it was before the edit (the mesh being as it was
    // after it); the record is spent.
    void Restore(CsgMesh& mesh);

    // False when the edit deleted an entity outside the recorded area, so
    // that the undo cannot be exact.
    bool IsComplete() const { return m_complete; }
    int GetFaceCount() const { return static_cast<int>(m_faces.size()); }

    struct VertexState {
        CqvVertex* self;
        std::int32_t slot;
        double x, y, z;
        CqvHalfEdge* halfEdge;
        std::int32_t stamp;
        bool selected, secondarySelected, reservedFlag;
        CqvHalfEdgeList halfEdges;
    };
    struct EdgeState {
        CqvEdge* self;
        std::int32_t slot;
        CqvHalfEdge* halfEdge;
        std::int32_t stamp;
        bool selected, secondarySelected, reservedFlag, sharp;
    };
    struct FaceState {
        CqvFace* self;
        std::int32_t slot;
        CqvHalfEdge* halfEdge;
        std::int32_t stamp, sideCount, index;
        bool selected, secondarySelected, reservedFlag;
        CqvCollection<int> materialIds;
        CqvCollection<CqvVect3<double>> uvCache;
    };
    struct HalfEdgeState {
        CqvHalfEdge* self;
        CqvHalfEdge *previous, *next, *twin;
        CqvFace* face;
        CqvEdge* edge;
        CqvVertex* origin;
        CqvUVSlots uvs;
        std::int32_t channel;
    };
    struct UVState {
        CqvUV* self;
        double u, v, w;
        std::int32_t stamp;
    };
    // Where an entity is in the mesh after the edit: a half-edge as a corner
    // of a face (or that corner's twin), or by its edge; a vertex, an edge or
    // a record through such a half-edge; a face, or an entity without one,
    // by its list slot.
    enum class Via { kCorner, kTwinOfCorner, kEdgeSide, kListSlot };
    struct Place {
        CqvEntityJournal::Kind kind;
        Via via;
        std::int32_t slot;         // face slot, or list slot
        std::int32_t corner = 0;   // corner of the face, or the edge's side
        std::int32_t channel = -1; // record: channel of the half-edge holding it
    };

private:
    void Take(CsgMesh& mesh, const Seeds& seeds);
    bool PlaceOf(const CqvHalfEdge* h, Place& place);
    CqvHalfEdge* HalfEdgeAt(const Place& place);
    void Locate(const void* pointer, CqvEntityJournal::Kind kind);
    // The entity at a place in the mesh as it is now, or null.
    void* At(CsgMesh& mesh, const Place& place);
    void* Find(CsgMesh& mesh, const void* pointer, std::unordered_map<const void*, void*>& found);

    std::unique_ptr<CqvEntityJournal> m_journal;
    CsgMesh* m_mesh;
    std::vector<VertexState> m_vertices;
    std::vector<EdgeState> m_edges;
    std::vector<FaceState> m_faces;
    std::vector<HalfEdgeState> m_halfEdges;
    std::vector<UVState> m_uvs;
    // Entities the edit deleted whose memory the record keeps.
    std::vector<void*> m_kept[CqvEntityJournal::kKinds];
    std::unordered_set<const void*> m_keptSet;
    // Entities the edit made that are still there.
    std::vector<void*> m_made[CqvEntityJournal::kKinds];
    std::unordered_map<const void*, Place> m_places;
    CqvHalfEdge* m_entryHalfEdge = nullptr;
    double m_totalArea = 0.0;
    int m_counts[3] = {0, 0, 0};
    CqvString m_name;
    CsgTransformParams m_transform;
    bool m_unedited = true;
    bool m_alwaysCached = false;
    bool m_complete = true;
    bool m_ended = false;
};
