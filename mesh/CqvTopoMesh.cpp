/*
 * Keeps the vertices, edges, faces and texture records of a half-edge mesh in lists, and edits,
 * copies and destroys them. A listed element stores its own position in meshSlot; removal leaves a
 * null hole, and Vertices, Edges and Faces close the holes before they hand a list out. The mesh's
 * stamp, compared with the stamp on an element, marks what a traversal has met or a deletion has
 * under way. The cascading deletions unlink a face's loop, then take the edges left without a face
 * and the vertices left without a half-edge. Texture records outlive the edges that used them:
 * they move to m_ownedUVs and stay there until DestroyUVs or Clear.
 */
#include "mesh/CqvTopoMesh.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvSmallList.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <type_traits>
#include <vector>

namespace {

// Membership without a search: the slot the element claims must be in range and hold this very
// pointer. The pointer comparison also rejects an element of another mesh that has the same slot
// number.
template <class T> bool Listed(const CqvEntityList<T>& list, const T* element) {
    if (!element)
        return false;
    const int slot = element->meshSlot;
    return slot >= 0 && slot < list.GetCount() && list[slot] == element;
}

// Returns true for an element already listed, which keeps its position, and false for null. On a
// refused Add the element's meshSlot stays as it was.
template <class T> bool Append(CqvEntityList<T>& list, T* element) {
    if (!element || Listed(list, element))
        return element != nullptr;
    const int slot = list.GetCount();
    if (slot > CqvMeshSlotBound<T>::largest)
        throw std::bad_alloc(); // its meshSlot would not hold the position
    if (!list.Add(element))
        return false; // made outside the range: no link names it
    element->meshSlot = slot;
    return true;
}

// Leaves a null in the slot instead of shifting the list, so the meshSlot of the other elements
// stays right and a cascade of removals costs constant time each. The element itself is not
// destroyed; that is up to the caller.
template <class T> bool Detach(CqvEntityList<T>& list, int& holes, int& firstHole, T* element) {
    if (!Listed(list, element))
        return false;
    firstHole = std::min(firstHole, static_cast<int>(element->meshSlot));
    list[element->meshSlot] = nullptr;
    element->meshSlot = -1;
    ++holes;
    list.First();
    return true;
}

// Clamps instead of casting, so an index above INT_MAX cannot turn negative and pass the "before
// the first hole" tests.
int SeekIndex(std::uint32_t index) {
    return index > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(index);
}

// Every element of the mesh list that carries the stamp, in mesh order.
template <class T, class Stamp>
void CollectStamped(CqvEntityList<T>& list, Stamp stamp, CqvCollection<T*>& out) {
    // Reads list[i] without a null test, so the list must be free of holes: callers pass the
    // result of Vertices() or Edges().
    for (int i = 0; i < list.GetCount(); ++i)
        if (list[i]->stamp == stamp)
            out.Add(list[i]);
}

// The type_identity keeps the second parameter out of deduction: T comes from the vector alone,
// and an argument that merely converts to T* is accepted.
template <class T> void PushUnique(std::vector<T*>& list, std::type_identity_t<T>* element) {
    if (std::find(list.begin(), list.end(), element) == list.end())
        list.push_back(element);
}

} // namespace

CqvTopoMesh::CqvTopoMesh() {
    std::fill(worldTransform, worldTransform + 16, 0.0);
    // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15, so this makes the identity.
    for (int i = 0; i < 4; ++i)
        worldTransform[i * 5] = 1.0;
}

CqvTopoMesh::~CqvTopoMesh() {
    Clear();
    Empty();
}

// Slides the elements after the first hole down over the nulls, keeping their order. With [A,
// null, B, null, C] and firstHole 1, B goes to slot 1 and C to slot 2, and the tail from 3 is
// erased.
template <class T> void CqvTopoMesh::Compact(CqvEntityList<T>& list, int& holes, int& firstHole) {
    if (holes == 0)
        return;
    const int n = list.GetCount();
    int w = firstHole;
    for (int r = firstHole; r < n; ++r) {
        T* element = list[r];
        if (!element)
            continue;
        // The slot must follow the move, or Listed would no longer recognise the element.
        element->meshSlot = w;
        list[w++] = element;
    }
    list.Erase(w, n);
    holes = 0;
    firstHole = INT_MAX;
}

// Compact followed by a pass setting every stamp, in one pass over the
// elements after the first hole: a large mesh's elements are read once.
template <class T>
void CqvTopoMesh::CompactStamping(CqvEntityList<T>& list, int& holes, int& firstHole, std::int32_t value) {
    const int n = list.GetCount();
    // Below this position there are no nulls, so the first loop needs no test. Without holes it is
    // the whole list, and the second part is skipped.
    const int from = holes == 0 ? n : std::min(firstHole, n);
    for (int r = 0; r < from; ++r)
        list[r]->stamp = value;
    if (holes == 0)
        return;
    int w = from;
    for (int r = from; r < n; ++r) {
        T* element = list[r];
        if (!element)
            continue;
        element->meshSlot = w;
        element->stamp = value;
        list[w++] = element;
    }
    list.Erase(w, n);
    holes = 0;
    firstHole = INT_MAX;
}

void CqvTopoMesh::StampEdges(std::int32_t value) {
    CompactStamping(m_edges, m_edgeHoles, m_edgeFirstHole, value);
}

void CqvTopoMesh::StampVertices(std::int32_t value) {
    CompactStamping(m_vertices, m_vertexHoles, m_vertexFirstHole, value);
}

// In the list handed out, element i has meshSlot i. It is the live list: positions noted before
// the call may have changed, and a later detach puts a null into it again.
CqvEntityList<CqvVertex>& CqvTopoMesh::Vertices() {
    Compact(m_vertices, m_vertexHoles, m_vertexFirstHole);
    return m_vertices;
}

CqvEntityList<CqvEdge>& CqvTopoMesh::Edges() {
    Compact(m_edges, m_edgeHoles, m_edgeFirstHole);
    return m_edges;
}

CqvEntityList<CqvFace>& CqvTopoMesh::Faces() {
    Compact(m_faces, m_faceHoles, m_faceFirstHole);
    return m_faces;
}

bool CqvTopoMesh::AppendVertex(CqvVertex* v) {
    return Append(m_vertices, v);
}

bool CqvTopoMesh::AppendEdge(CqvEdge* e) {
    return Append(m_edges, e);
}

bool CqvTopoMesh::AppendFace(CqvFace* f) {
    return Append(m_faces, f);
}

// There is no test for a record already present, so GetOwnedUVCount and Clear count or take a
// record once however often they meet it.
bool CqvTopoMesh::AppendUVRecord(CqvUV* uv) {
    return uv && m_uvRecords.Add(uv);
}

void CqvTopoMesh::AdoptUV(CqvUV* uv) {
    if (uv)
        m_ownedUVs.insert(uv);
}

// The set is asked first because it answers by hash; the list has to be walked, as a record does
// not know its place in it.
bool CqvTopoMesh::OwnsUV(const CqvUV* uv) const {
    if (!uv)
        return false;
    if (m_ownedUVs.count(const_cast<CqvUV*>(uv)))
        return true;
    for (int i = 0; i < m_uvRecords.GetCount(); ++i)
        if (m_uvRecords[i] == uv)
            return true;
    return false;
}

// Deletes those of the given records that the mesh owns and ignores the others. The half-edges are
// not visited here, so the caller must see to it that none still refers to these records.
void CqvTopoMesh::DestroyUVs(const std::unordered_set<CqvUV*>& records) {
    if (records.empty())
        return;
    std::vector<CqvUV*> owned;
    std::size_t left = records.size();
    for (CqvUV* uv : records)
        if (m_ownedUVs.erase(uv) != 0) {
            owned.push_back(uv);
            --left;
        }
    // The list is walked only for records not found among the unlisted.
    if (left != 0) {
        int w = 0;
        for (int i = 0; i < m_uvRecords.GetCount(); ++i) {
            CqvUV* uv = m_uvRecords[i];
            if (uv != nullptr && records.count(uv) != 0)
                owned.push_back(uv);
            else
                m_uvRecords[w++] = uv;
        }
        m_uvRecords.Erase(w, m_uvRecords.GetCount());
        m_uvRecords.First();
    }
    // A record gathered more than once must be deleted only once.
    std::sort(owned.begin(), owned.end());
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    for (CqvUV* uv : owned)
        delete uv;
}

// Goes through a set because a record may be both in m_ownedUVs and in the list.
int CqvTopoMesh::GetOwnedUVCount() const {
    std::unordered_set<const CqvUV*> all(m_ownedUVs.begin(), m_ownedUVs.end());
    for (int i = 0; i < m_uvRecords.GetCount(); ++i)
        if (m_uvRecords[i])
            all.insert(m_uvRecords[i]);
    return static_cast<int>(all.size());
}

bool CqvTopoMesh::IsListed(const CqvVertex* v) const {
    return Listed(m_vertices, v);
}

bool CqvTopoMesh::IsListed(const CqvEdge* e) const {
    return Listed(m_edges, e);
}

bool CqvTopoMesh::IsListed(const CqvFace* f) const {
    return Listed(m_faces, f);
}

void CqvTopoMesh::Clear() {
    // Every record a half-edge holds is the mesh's, listed or not; gather them
    // once each before the half-edges go. A record's stamp marks it as met
    // (first pass: all to one value; second: take those still carrying it).
    constexpr std::int32_t kSeen = INT32_MIN;
    constexpr std::int32_t kTaken = INT32_MIN + 1;
    // Calls visit for the unlisted records, the listed ones and those held by half-edges. The same
    // record can come up several times, so visit must bear repeats. It reads the edges, so it can
    // run only while they exist.
    auto forEachRecord = [this](auto visit) {
        for (CqvUV* uv : m_ownedUVs)
            visit(uv);
        for (int i = 0; i < m_uvRecords.GetCount(); ++i)
            if (m_uvRecords[i])
                visit(m_uvRecords[i]);
        for (int i = 0; i < m_edges.GetCount(); ++i) {
            CqvEdge* e = m_edges[i];
            if (!e || !e->halfEdge)
                continue;
            for (CqvHalfEdge* h : {e->halfEdge, e->halfEdge->twin})
                for (const auto& [channel, uv] : h->uvs)
                    if (uv)
                        visit(uv);
        }
    };
    // Overwrites whatever stamps the records carried, so that in the second pass kSeen means "not
    // taken yet". A record shared by four half-edges is pushed at the first and passed over at the
    // other three, which find kTaken.
    forEachRecord([](CqvUV* uv) { uv->stamp = kSeen; });
    std::vector<CqvUV*> records;
    records.reserve(m_ownedUVs.size() + static_cast<std::size_t>(m_uvRecords.GetCount()));
    forEachRecord([&records](CqvUV* uv) {
        if (uv->stamp == kSeen) {
            uv->stamp = kTaken;
            records.push_back(uv);
        }
    });
    // Holes in the three lists need no test, since deleting a null pointer does nothing.
    for (int i = 0; i < m_faces.GetCount(); ++i)
        delete m_faces[i];
    for (int i = 0; i < m_edges.GetCount(); ++i)
        delete m_edges[i];
    for (int i = 0; i < m_vertices.GetCount(); ++i)
        delete m_vertices[i];
    for (CqvUV* uv : records)
        delete uv;
    entryHalfEdge = nullptr;
    // The lists now hold released pointers: never leave them behind.
    m_uvRecords.Clear();
    m_ownedUVs.clear();
    // Empty moves what m_uvRecords holds into m_ownedUVs. The list has to be cleared by now, or
    // the released records would count as owned again and be deleted a second time.
    Empty();
}

// Forgets the vertices, edges and faces without deleting them, unlike Clear; whoever calls this
// alone must still hold them. Their meshSlot keeps its old value, but Listed rejects it against
// the emptied list.
void CqvTopoMesh::Empty() {
    // Records that leave the list stay owned.
    for (int i = 0; i < m_uvRecords.GetCount(); ++i)
        if (m_uvRecords[i])
            m_ownedUVs.insert(m_uvRecords[i]);
    m_vertices.Clear();
    m_edges.Clear();
    m_faces.Clear();
    m_uvRecords.Clear();
    m_vertices.First();
    m_edges.First();
    m_faces.First();
    m_uvRecords.First();
    m_vertexHoles = m_edgeHoles = m_faceHoles = 0;
    m_vertexFirstHole = m_edgeFirstHole = m_faceFirstHole = INT_MAX;
}

// Builds a deep copy in the order vertices, records, edges, faces, each step using the copies made
// before it. The source is changed too: its holes are closed, its record list is rebuilt and its
// stamp goes up by one.
CqvTopoMesh& CqvTopoMesh::Copy(CqvTopoMesh& source) {
    if (&source == this)
        return *this;
    // The test for self-copy has to come before this, which would destroy the source.
    Clear();
    Empty();
    CqvEntityList<CqvVertex>& sv = source.Vertices();
    CqvEntityList<CqvEdge>& se = source.Edges();
    CqvEntityList<CqvFace>& sf = source.Faces();
    m_vertices.Reserve(sv.GetCount() + 1);
    m_edges.Reserve(se.GetCount() + 1);
    m_faces.Reserve(sf.GetCount() + 1);
    m_uvRecords.Reserve(source.m_uvRecords.GetCount() + 1);

    // Source elements map to their copies through their slots.
    std::vector<CqvVertex*> vertexCopy(static_cast<std::size_t>(sv.GetCount()));
    for (int i = 0; i < sv.GetCount(); ++i) {
        const CqvVertex* v = sv[i];
        CqvVertex* c = new CqvVertex(v->x, v->y, v->z);
        c->selected = v->selected;
        AppendVertex(c);
        vertexCopy[static_cast<std::size_t>(i)] = c;
    }
    // The index is valid because the source was compacted above and is not edited meanwhile, so a
    // vertex's slot is its index in vertexCopy. A vertex the source does not list gives null.
    auto copyOf = [&source, &vertexCopy](const CqvVertex* v) -> CqvVertex* {
        return source.IsListed(v) ? vertexCopy[static_cast<std::size_t>(v->meshSlot)] : nullptr;
    };

    source.RebuildUVList();
    // One copy per source record, so half-edges that share a record in the source share its copy
    // as well.
    std::unordered_map<const CqvUV*, CqvUV*> uvCopy;
    uvCopy.reserve(static_cast<std::size_t>(source.m_uvRecords.GetCount()));
    for (int i = 0; i < source.m_uvRecords.GetCount(); ++i) {
        const CqvUV* uv = source.m_uvRecords[i];
        CqvUV* c = new CqvUV;
        c->Set(uv->u, uv->v, uv->w);
        m_uvRecords.Add(c);
        uvCopy.emplace(uv, c);
    }

    std::vector<CqvEdge*> edgeCopy(static_cast<std::size_t>(se.GetCount()), nullptr);
    for (int i = 0; i < se.GetCount(); ++i) {
        const CqvEdge* e = se[i];
        // An edge without half-edges or with an unlisted end is not copied. Its entry in edgeCopy
        // stays null, and the faces that use it are left out further down.
        if (!e->halfEdge)
            continue;
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        CqvVertex* ca = copyOf(a);
        CqvVertex* cb = copyOf(b);
        if (!ca || !cb)
            continue;
        CqvEdge* c = new CqvEdge(ca, cb);
        c->sharp = e->sharp;
        c->selected = e->selected;
        // The half-edges are paired by the vertex they start from, so the match does not depend on
        // which of the two each edge calls its halfEdge.
        const std::pair<CqvVertex*, CqvVertex*> ends[2] = {{a, ca}, {b, cb}};
        for (const auto& [end, endCopy] : ends) {
            // Every mapping channel, each on its own number, and the current one.
            const CqvHalfEdge* from = e->GetHalfEdgeFrom(end);
            CqvHalfEdge* to = c->GetHalfEdgeFrom(endCopy);
            for (const auto& [channel, uv] : from->uvs) {
                if (!uv)
                    continue;
                auto it = uvCopy.find(uv);
                if (it == uvCopy.end()) {
                    // A record of another channel is owned, not listed.
                    CqvUV* copy = new CqvUV;
                    copy->Set(uv->u, uv->v, uv->w);
                    AdoptUV(copy);
                    it = uvCopy.emplace(uv, copy).first;
                }
                to->SetUV(channel, it->second);
            }
            to->channel = static_cast<std::int32_t>(from->channel);
        }
        AppendEdge(c);
        edgeCopy[static_cast<std::size_t>(i)] = c;
    }

    // Each vertex lists its half-edges in the source's order and leads with
    // the same one: the texture-record order of a save follows these lists.
    auto halfEdgeCopy = [&](const CqvHalfEdge* h) -> CqvHalfEdge* {
        // Finds the counterpart through the edge's slot and the origin's copy. The result is null
        // when the edge is unlisted or was not copied.
        if (!h || !source.IsListed(h->edge))
            return nullptr;
        CqvEdge* e = edgeCopy[static_cast<std::size_t>(h->edge->meshSlot)];
        CqvVertex* from = copyOf(h->origin);
        return e && from ? e->GetHalfEdgeFrom(from) : nullptr;
    };
    for (int i = 0; i < sv.GetCount(); ++i)
        CopyHalfEdgeOrder(sv[i], vertexCopy[static_cast<std::size_t>(i)], halfEdgeCopy);

    for (int i = 0; i < sf.GetCount(); ++i) {
        const CqvFace* f = sf[i];
        CqvCollection<CqvEdge*> chain;
        f->GetEdges(chain);
        bool complete = true;
        for (int k = 0; k < chain.GetCount() && complete; ++k) {
            CqvEdge* copy =
                source.IsListed(chain[k]) ? edgeCopy[static_cast<std::size_t>(chain[k]->meshSlot)] : nullptr;
            // The chain is rewritten in place from source edges to copies, and the loop stops at
            // the first edge that has none.
            chain[k] = copy;
            complete = copy != nullptr;
        }
        // A face is copied whole or not at all, so after a skipped one the later faces have lower
        // indices than in the source.
        if (!complete)
            continue;
        CqvFace* c = new CqvFace(chain);
        c->selected = f->selected;
        c->UpdateUVCache();
        for (int k = 0; k < f->materialIds.GetCount(); ++k)
            c->AddMaterialId(f->materialIds[k]);
        AppendFace(c);
    }

    // The entry is the first copied face's half-edge, whatever the source's entry was.
    entryHalfEdge = m_faces.GetCount() > 0 ? m_faces[0]->halfEdge : nullptr;
    stamp = source.stamp;
    return *this;
}

// Makes the list hold the records that half-edges currently use, in the order of the vertices and
// their half-edge lists. All listed records first go to m_ownedUVs, and those met on the walk come
// back. With r1 and r2 listed and only r2 in use, r2 is listed again and r1 stays owned, so Clear
// still releases it.
void CqvTopoMesh::RebuildUVList() {
    // The new value makes a record met for the first time differ from the mesh's stamp, so one
    // shared by several half-edges is listed once.
    ++stamp;
    for (int i = 0; i < m_uvRecords.GetCount(); ++i)
        if (m_uvRecords[i])
            m_ownedUVs.insert(m_uvRecords[i]);
    m_uvRecords.Clear();
    m_uvRecords.First();
    CqvEntityList<CqvVertex>& vertices = Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        for (int k = 0; k < v->halfEdges.GetCount(); ++k) {
            CqvUV* uv = v->halfEdges[k]->GetCurrentUV();
            if (uv && uv->stamp != stamp) {
                uv->stamp = stamp;
                // One made outside the records' range stays owned, unlisted.
                if (m_uvRecords.Add(uv))
                    m_ownedUVs.erase(uv);
                else
                    m_ownedUVs.insert(uv);
            }
        }
    }
}

void CqvTopoMesh::ResetStamps() {
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        faces[i]->stamp = 0;
    CqvEntityList<CqvEdge>& edges = Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        edges[i]->stamp = 0;
    CqvEntityList<CqvVertex>& vertices = Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i)
        vertices[i]->stamp = 0;
    for (int i = 0; i < m_uvRecords.GetCount(); ++i)
        m_uvRecords[i]->stamp = 0;
    // The elements now carry the mesh's current stamp, so DeleteFace, DeleteEdge and DeleteVertex
    // answer false until something raises it, as RebuildUVList or GetVerticesOfFaces does.
    stamp = 0;
}

double CqvTopoMesh::GetTotalArea() {
    // Summed afresh each time: a cached value would go stale on the next edit.
    const CqvEntityList<CqvFace>& faces = Faces();
    double sum = 0.0;
    for (int i = 0; i < faces.GetCount(); ++i)
        sum += faces[i]->GetArea();
    totalArea = sum;
    return sum;
}

bool CqvTopoMesh::HasBorder() {
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (IsBorderFace(faces[i]))
            return true;
    return false;
}

CqvVertex* CqvTopoMesh::GetVertex(std::uint32_t index) {
    if (index == UINT32_MAX)
        return nullptr;
    // Slots before the first hole are already final, so such an index needs no compaction. With
    // the first hole at 5, index 3 is read directly, while index 7 closes the holes first and may
    // name an element that stood further back.
    CqvEntityList<CqvVertex>& list = SeekIndex(index) < m_vertexFirstHole ? m_vertices : Vertices();
    list.Seek(SeekIndex(index));
    return list.IsValid() ? list.GetCurrent() : nullptr;
}

CqvEdge* CqvTopoMesh::GetEdge(std::uint32_t index) {
    if (index == UINT32_MAX)
        return nullptr;
    CqvEntityList<CqvEdge>& list = SeekIndex(index) < m_edgeFirstHole ? m_edges : Edges();
    list.Seek(SeekIndex(index));
    return list.IsValid() ? list.GetCurrent() : nullptr;
}

CqvFace* CqvTopoMesh::GetFace(std::uint32_t index) {
    if (index == UINT32_MAX)
        return nullptr;
    CqvEntityList<CqvFace>& list = SeekIndex(index) < m_faceFirstHole ? m_faces : Faces();
    list.Seek(SeekIndex(index));
    return list.IsValid() ? list.GetCurrent() : nullptr;
}

std::int32_t CqvTopoMesh::IndexOfVertex(const CqvVertex* v) {
    if (!Listed(m_vertices, v))
        return -1;
    // Beyond the first hole the slot still counts nulls. Compacting rewrites meshSlot, which is
    // therefore read again afterwards.
    if (v->meshSlot >= m_vertexFirstHole)
        Vertices();
    return Listed(m_vertices, v) ? v->meshSlot : -1;
}

std::int32_t CqvTopoMesh::IndexOfEdge(const CqvEdge* e) {
    if (!Listed(m_edges, e))
        return -1;
    if (e->meshSlot >= m_edgeFirstHole)
        Edges();
    return Listed(m_edges, e) ? e->meshSlot : -1;
}

std::int32_t CqvTopoMesh::IndexOfFace(const CqvFace* f) {
    if (!Listed(m_faces, f))
        return -1;
    if (f->meshSlot >= m_faceFirstHole)
        Faces();
    return Listed(m_faces, f) ? f->meshSlot : -1;
}

bool CqvTopoMesh::DetachVertex(CqvVertex* v) {
    return Detach(m_vertices, m_vertexHoles, m_vertexFirstHole, v);
}

bool CqvTopoMesh::DetachEdge(CqvEdge* e) {
    return Detach(m_edges, m_edgeHoles, m_edgeFirstHole, e);
}

bool CqvTopoMesh::DetachFace(CqvFace* f) {
    return Detach(m_faces, m_faceHoles, m_faceFirstHole, f);
}

// The index counts positions with f already taken out. Moving the face at 1 to 9 in a list of five
// leaves four, so it is clamped to 4 and f becomes last. A face not listed before is inserted in
// the same way.
void CqvTopoMesh::MoveFaceTo(CqvFace* f, int index) {
    if (!f)
        return;
    DetachFace(f);
    CqvEntityList<CqvFace>& faces = Faces();
    const int at = std::clamp(index, 0, faces.GetCount());
    faces.Insert(at, f);
    // Inserting shifts the faces from this position on; those before it keep their slots.
    for (int i = at; i < faces.GetCount(); ++i)
        faces[i]->meshSlot = i;
}

CqvHalfEdge* CqvTopoMesh::FindHalfEdgeOfFaceFrom(const CqvFace* f, const CqvVertex* v) const {
    return FindFaceHalfEdgeFrom(f, v);
}

// Hands the records to m_ownedUVs instead of deleting them, since other half-edges may share them.
// It has to run while the edge's half-edges exist, and the edge must have both.
void CqvTopoMesh::ReleaseUVsOf(CqvEdge* e) {
    for (CqvHalfEdge* h : {e->halfEdge, e->halfEdge->twin}) {
        for (const auto& [channel, uv] : h->uvs)
            if (uv)
                m_ownedUVs.insert(uv);
        // The edge is about to go, and the mesh's entry must not point into it.
        if (entryHalfEdge == h)
            entryHalfEdge = nullptr;
    }
}

// Destroys a faceless edge that has left the edge list.
void CqvTopoMesh::DestroyEdge(CqvEdge* e) {
    ReleaseUVsOf(e);
    CqvHalfEdge* h = e->halfEdge;
    // Both end vertices must drop their half-edge while it can still be reached through the edge.
    h->origin->RemoveHalfEdge(h);
    h->twin->origin->RemoveHalfEdge(h->twin);
    delete e;
}

// The stamp test spares a vertex that DeleteVertex or DeleteVertexAt has stamped: the cascade must
// leave it to them, as they go on using it and delete it themselves. An unlisted vertex is not
// deleted either.
void CqvTopoMesh::DeleteLonelyVertex(CqvVertex* v) {
    if (v->halfEdges.GetCount() == 0 && v->stamp != stamp && DetachVertex(v))
        delete v;
}

// Deletes the face even when the mesh does not list it; the result tells only whether it was
// listed. The edge given as keep survives the cascade, so that DeleteEdgeAt can delete it after
// both of its faces.
bool CqvTopoMesh::DeleteFaceCascade(CqvFace* f, bool deleteVertices, const CqvEdge* keep) {
    f->stamp = stamp;
    CqvSmallList<CqvHalfEdge*> loop;
    // The loop is gathered in full first, because the links it is walked by are cleared below.
    if (CqvHalfEdge* const start = f->halfEdge) {
        CqvHalfEdge* h = start;
        do {
            loop.push_back(h);
            h = h->previous;
        } while (h && h != start);
    }
    // The corners are noted now, since the half-edges that lead to them may go with their edges.
    CqvSmallList<CqvVertex*> vertices;
    for (CqvHalfEdge* x : loop)
        vertices.push_back(x->origin);
    for (CqvHalfEdge* x : loop) {
        x->face = nullptr;
        x->previous = nullptr;
        x->next = nullptr;
        // An edge with both halves in this loop goes at its second half.
        if (!x->twin->face && x->edge && x->edge != keep) {
            DetachEdge(x->edge);
            DestroyEdge(x->edge);
        }
    }
    const bool listed = DetachFace(f);
    if (deleteVertices) {
        // A loop can pass the same vertex twice. Without this the second visit could read a vertex
        // the first one released.
        CqvSmallList<CqvVertex*> unique;
        for (CqvVertex* v : vertices)
            if (std::find(unique.begin(), unique.end(), v) == unique.end())
                unique.push_back(v);
        for (CqvVertex* v : unique) {
            bool onFace = false;
            for (int i = 0; i < v->halfEdges.GetCount() && !onFace; ++i)
                onFace = v->halfEdges[i]->face != nullptr;
            // A vertex that still ends an edge stays, so no edge is left
            // pointing at a released vertex.
            if (!onFace)
                DeleteLonelyVertex(v);
        }
    }
    delete f;
    return listed;
}

// A face with the current stamp counts as handled already and is refused, as is one of another
// mesh.
bool CqvTopoMesh::DeleteFace(CqvFace* f) {
    if (!f || !f->halfEdge || f->stamp == stamp || !IsListed(f))
        return false;
    return DeleteFaceCascade(f, true, nullptr);
}

// Edges left without a face still go, but their end vertices stay listed even with no half-edge
// left.
bool CqvTopoMesh::DeleteFaceKeepVertices(CqvFace* f) {
    if (!f || !f->halfEdge || f->stamp == stamp || !IsListed(f))
        return false;
    return DeleteFaceCascade(f, false, nullptr);
}

// Takes the face alone: its edges and vertices stay, even an edge that now borders no face.
// Neither the stamp nor the listing is checked.
bool CqvTopoMesh::RemoveFace(CqvFace* f) {
    if (!f || !f->halfEdge)
        return false;
    CqvCollection<CqvHalfEdge*> loop;
    f->GetHalfEdges(loop);
    for (int i = 0; i < loop.GetCount(); ++i) {
        loop[i]->face = nullptr;
        loop[i]->previous = nullptr;
        loop[i]->next = nullptr;
    }
    DetachFace(f);
    delete f;
    return true;
}

bool CqvTopoMesh::DeleteEdge(CqvEdge* e) {
    if (!e || !e->halfEdge || e->stamp == stamp || !IsListed(e))
        return false;
    // Stamped and taken off the list first, so that a nested call for this edge would be refused.
    e->stamp = stamp;
    DetachEdge(e);
    CqvHalfEdge* h = e->halfEdge;
    CqvFace* sides[2] = {h->face, h->twin->face};
    if (sides[1] == sides[0])
        sides[1] = nullptr; // the same face on both sides goes once
    for (CqvFace* f : sides) {
        if (!f)
            continue;
        DetachFace(f);
        CqvCollection<CqvHalfEdge*> loop;
        f->GetHalfEdges(loop);
        for (int i = 0; i < loop.GetCount(); ++i) {
            CqvHalfEdge* x = loop[i];
            x->face = nullptr;
            x->previous = nullptr;
            x->next = nullptr;
            // The nested edge has no face on either half by now, so the recursion goes no deeper.
            // It cannot take the ends of e, because they still list e's half-edges.
            if (!x->twin->face && x->edge != e)
                DeleteEdge(x->edge);
        }
        delete f;
    }
    // Read before the edge goes. When both ends are the same vertex, it is looked at only once
    // below, as the first call may have released it.
    CqvVertex* a = h->origin;
    CqvVertex* b = h->twin->origin;
    ReleaseUVsOf(e);
    a->RemoveHalfEdge(h);
    b->RemoveHalfEdge(h->twin);
    DeleteLonelyVertex(a);
    if (b != a)
        DeleteLonelyVertex(b);
    delete e;
    return true;
}

bool CqvTopoMesh::DeleteVertex(CqvVertex* v) {
    if (!v || v->stamp == stamp || !IsListed(v))
        return false;
    // Keeps DeleteLonelyVertex from releasing v during the cascades below.
    v->stamp = stamp;
    if (v->halfEdge) {
        // Gathered before anything is deleted, because each cascade changes v's half-edge list.
        // Each face is taken once, though it may touch v at several corners.
        std::vector<CqvFace*> faces;
        for (int i = 0; i < v->halfEdges.GetCount(); ++i)
            if (v->halfEdges[i]->face)
                PushUnique(faces, v->halfEdges[i]->face);
        for (CqvFace* f : faces)
            if (!DeleteFace(f))
                DeleteFaceCascade(f, true, nullptr); // a stamped face must still go
        // Edges at the vertex that bordered no face.
        while (v->halfEdges.GetCount() > 0) {
            // DestroyEdge removes the edge's half-edge from v, so the list shrinks with each turn
            // and the loop ends.
            CqvEdge* e = v->halfEdges[0]->edge;
            CqvVertex* other = e->GetOtherVertex(v);
            DetachEdge(e);
            DestroyEdge(e);
            if (other != v)
                DeleteLonelyVertex(other);
        }
    }
    if (DetachVertex(v))
        delete v;
    return true;
}

bool CqvTopoMesh::DeleteVertexAt(std::uint32_t index) {
    CqvVertex* v = GetVertex(index);
    if (!v)
        return false;
    // A fresh stamp, so that no earlier traversal shields an element the
    // cascade must remove.
    ++stamp;
    v->stamp = stamp;
    // DeleteEdge takes the faces beside the edge and may remove further edges at v, so the first
    // entry is fetched anew each time. When it refuses, v stays in the mesh while the edges
    // already deleted are gone.
    while (v->halfEdges.GetCount() > 0) {
        if (!DeleteEdge(v->halfEdges[0]->edge))
            return false; // an edge this mesh does not list
    }
    DetachVertex(v);
    delete v;
    return true;
}

bool CqvTopoMesh::DeleteEdgeAt(std::uint32_t index) {
    CqvEdge* e = GetEdge(index);
    if (!e || !e->halfEdge)
        return false;
    ++stamp;
    e->stamp = stamp;
    CqvFace* sides[2] = {e->halfEdge->face, e->halfEdge->twin->face};
    if (sides[1] == sides[0])
        sides[1] = nullptr;
    // Passing e as keep leaves its half-edges in place for the second face. They also hold both
    // end vertices, which are checked only after e is gone.
    for (CqvFace* f : sides)
        if (f && f->halfEdge)
            DeleteFaceCascade(f, true, e);
    CqvVertex* a = e->halfEdge->origin;
    CqvVertex* b = e->halfEdge->twin->origin;
    DetachEdge(e);
    DestroyEdge(e);
    DeleteLonelyVertex(a);
    if (b != a)
        DeleteLonelyVertex(b);
    return true;
}

// Takes the face and the edges left without one, but leaves the vertices, even those with no
// half-edge. It does not look at the stamp, unlike DeleteFaceKeepVertices.
bool CqvTopoMesh::DeleteFaceAt(std::uint32_t index) {
    CqvFace* f = GetFace(index);
    if (!f)
        return false;
    CqvCollection<CqvHalfEdge*> loop;
    f->GetHalfEdges(loop);
    for (int i = 0; i < loop.GetCount(); ++i) {
        CqvHalfEdge* x = loop[i];
        x->face = nullptr;
        x->previous = nullptr;
        x->next = nullptr;
        // The twin's face is null either at a border or when the twin was cleared earlier in this
        // loop, so an edge with both halves here goes at its second one.
        if (!x->twin->face && x->edge) {
            DetachEdge(x->edge);
            DestroyEdge(x->edge);
        }
    }
    DetachFace(f);
    delete f;
    return true;
}

// Marks the corners, then picks the marked ones from the mesh list, which gives mesh order without
// duplicates: two triangles sharing an edge have six corners but yield four vertices. Results are
// added to what out already holds.
void CqvTopoMesh::GetVerticesOfFaces(const CqvCollection<CqvFace*>& faces, CqvCollection<CqvVertex*>& out) {
    ++stamp;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        faces[i]->GetVertices(corners);
        for (int k = 0; k < corners.GetCount(); ++k)
            corners[k]->stamp = stamp;
    }
    CollectStamped(Vertices(), stamp, out);
}

// The edges found keep the current stamp, so DeleteEdge refuses them until the mesh's stamp is
// raised again.
void CqvTopoMesh::GetEdgesOfFaces(const CqvCollection<CqvFace*>& faces, CqvCollection<CqvEdge*>& out) {
    ++stamp;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvEdge*> sides;
        faces[i]->GetEdges(sides);
        for (int k = 0; k < sides.GetCount(); ++k)
            sides[k]->stamp = stamp;
    }
    CollectStamped(Edges(), stamp, out);
}

int CqvTopoMesh::GetVerticesOfEdges(const CqvCollection<CqvEdge*>& edges, CqvCollection<CqvVertex*>& out) {
    ++stamp;
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvVertex *a = nullptr, *b = nullptr;
        edges[i]->GetVertices(a, b);
        a->stamp = stamp;
        b->stamp = stamp;
    }
    CqvEntityList<CqvVertex>& vertices = Vertices();
    CollectStamped(vertices, stamp, out);
    // This is the number of vertices in the whole mesh, not of those added to out.
    return vertices.GetCount();
}

// Adds faces in mesh order, once for each entry of materialIds that equals id; out is not cleared
// first.
void CqvTopoMesh::GetFacesWithMaterialId(int id, CqvCollection<CqvFace*>& out) {
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        const auto& ids = faces[i]->materialIds;
        for (int k = 0; k < ids.GetCount(); ++k)
            if (ids[k] == id)
                out.Add(faces[i]);
    }
}
