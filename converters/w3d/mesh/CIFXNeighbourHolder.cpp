/*
 * Keeps the neighbour rings of a mesh set in step with its resolution. A ring entry is a triangle
 * corner whose record names the next entry, so taking a triangle out or putting it back edits a
 * circular linked list. Initialize walks from full resolution down to zero through
 * NeighbourBuilder, which works out a splice list for each step and collapse corners and twin
 * flags for faces, then walks up again to restore the rings. SetStep later replays this: up
 * splices and then links faces, down unlinks faces and then splices. The two directions must
 * mirror each other, because a removed face keeps its old successors for its return.
 */
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourData.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace {

// Stands for a vertex without a position id, a ring that did not close and a face corner not yet
// chosen.
constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

// The smaller id goes into the high half, so both directions of an edge give one key: (7, 3) and
// (3, 7) both become 3 << 32 | 7.
std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

std::uint64_t FaceKey(std::uint32_t mesh, std::uint32_t face) {
    return (std::uint64_t{mesh} << 32) | face;
}

// GetChangeList returns a reference, so a step past the lists needs an empty vector that outlives
// the call.
const std::vector<IFXNeighbourChange> kNoChanges;

struct EntryHash {
    // The product may wrap for large mesh numbers; that costs at most a collision, since the map
    // still compares whole entries.
    std::size_t operator()(const IFXRingEntry& e) const {
        return std::hash<std::uint64_t>()(FaceKey(e.mesh, e.face) * 3 + e.corner);
    }
};

} // namespace

// The walk down and up that fixes the change lists, collapse corners and
// twin flags; lives only inside Initialize.
class NeighbourBuilder {
public:
    explicit NeighbourBuilder(CIFXNeighbourHolder& h) : m_h(h) {}
    void Run();

private:
    // Reads the corner from the mesh as it stands now, so the answer changes once the holder's
    // SetResolution has run. Run therefore calls that last in each step.
    std::uint32_t PositionAt(std::uint32_t mesh, std::uint32_t face, std::uint32_t corner) const {
        return m_h.m_positionOf[mesh][m_h.m_set->Mesh(mesh)->Faces()[3 * std::size_t{face} + corner]];
    }
    // Run leaves the faces of the current step in the range from faceCount up to removedEnd. With
    // 10 faces and a step of 2, faceCount is 8, removedEnd is 10, and faces 8 and 9 count as
    // removed.
    bool RemovedBy(std::uint32_t mesh, std::uint32_t face) const {
        const CIFXNeighbourHolder::MeshState& s = m_h.m_state[mesh];
        return face >= s.faceCount && face < s.removedEnd;
    }
    // True when the walk came back to start.
    bool Ring(const IFXRingEntry& start, std::vector<IFXRingEntry>* out) const {
        out->clear();
        IFXRingEntry x = start;
        // A ring cannot hold more entries than there are corners, so a longer walk has run into a
        // loop that misses start. The entries walked so far stay in out even then.
        for (std::uint64_t i = 0; i <= m_h.m_entryCount; ++i) {
            out->push_back(x);
            x = m_h.Successor(x);
            if (x == start)
                return true;
        }
        return false;
    }
    // The number of the ring through e among those walked since the rings
    // last changed; kNoId when the walk from e does not come back to it.
    std::uint32_t RingNumber(const IFXRingEntry& e) {
        const auto known = m_ringOf.find(e);
        if (known != m_ringOf.end())
            return known->second;
        if (!Ring(e, &m_ringA))
            return kNoId;
        // The number is the index that the ring's face set is about to take in m_ringFaces, so it
        // must be read before the emplace_back. Entering every member in m_ringOf lets a later
        // query from any of them skip the walk.
        const auto number = static_cast<std::uint32_t>(m_ringFaces.size());
        m_ringFaces.emplace_back();
        for (const IFXRingEntry& x : m_ringA) {
            m_ringOf.emplace(x, number);
            m_ringFaces.back().insert(FaceKey(x.mesh, x.face));
        }
        return number;
    }
    // SharesFace while the rings stay as they are: each ring is walked once,
    // and each pair of rings compared once.
    bool SharesFaceUnchanged(const IFXRingEntry& a, const IFXRingEntry& b) {
        const std::uint32_t ra = RingNumber(a), rb = RingNumber(b);
        // A walk that does not close has no number to cache under, so the answer is worked out
        // afresh from the entries reached.
        if (ra == kNoId || rb == kNoId)
            return SharesFace(a, b);
        const auto [known, added] = m_ringsShare.try_emplace((std::uint64_t{ra} << 32) | rb, false);
        if (added) {
            const std::unordered_set<std::uint64_t>& fa = m_ringFaces[ra];
            const std::unordered_set<std::uint64_t>& fb = m_ringFaces[rb];
            // Walking the smaller set and probing the larger keeps the cost down to the smaller
            // ring.
            const auto& fewer = fa.size() <= fb.size() ? fa : fb;
            const auto& more = fa.size() <= fb.size() ? fb : fa;
            known->second =
                std::any_of(fewer.begin(), fewer.end(), [&](std::uint64_t f) { return more.count(f) != 0; });
        }
        return known->second;
    }
    // Overwrites m_ringA, m_ringB and m_faces, so no caller may hold results in them across this
    // call.
    bool SharesFace(const IFXRingEntry& a, const IFXRingEntry& b) {
        Ring(a, &m_ringA);
        Ring(b, &m_ringB);
        m_faces.clear();
        for (const IFXRingEntry& e : m_ringA)
            m_faces.insert(FaceKey(e.mesh, e.face));
        for (const IFXRingEntry& e : m_ringB)
            if (m_faces.count(FaceKey(e.mesh, e.face)))
                return true;
        return false;
    }
    bool FindEdge(std::uint32_t a, std::uint32_t b, IFXRingEntry* out) const {
        const auto it = m_edges.find(EdgeKey(a, b));
        if (it == m_edges.end())
            return false;
        *out = it->second;
        return true;
    }
    void FillEdges();
    void ChangeRecords(std::uint32_t w);
    void CollapseCorners();
    void UpdateEdges();

    CIFXNeighbourHolder& m_h;
    // One entry for each edge, keyed by its two position ids; the other triangles on the edge are
    // reached through Successor. UpdateEdges must move an entry off a face before that face is
    // unlinked, or later steps would start from a ring the face has left.
    std::unordered_map<std::uint64_t, IFXRingEntry> m_edges;
    std::vector<IFXRingEntry> m_ringA, m_ringB;
    std::unordered_set<std::uint64_t> m_faces;
    // The rings walked by SharesFaceUnchanged: by entry, their faces, and
    // whether two of them share a face.
    std::unordered_map<IFXRingEntry, std::uint32_t, EntryHash> m_ringOf;
    std::vector<std::unordered_set<std::uint64_t>> m_ringFaces;
    std::unordered_map<std::uint64_t, bool> m_ringsShare;
    // The meshes that lose a step at the current authoring step, ascending.
    std::vector<std::uint32_t> m_active;
};

void NeighbourBuilder::FillEdges() {
    for (std::uint32_t m = 0; m < m_h.m_meshCount; ++m) {
        const CIFXMesh* mesh = m_h.m_set->Mesh(m);
        for (std::uint32_t f = 0; f < mesh->FaceCount(); ++f) {
            const std::uint32_t p[3] = {PositionAt(m, f, 0), PositionAt(m, f, 1), PositionAt(m, f, 2)};
            // Corner 2 lies opposite the edge from corner 0 to corner 1, and so on round the
            // triangle. When several triangles share an edge, emplace keeps the first one found,
            // which is enough to reach the whole ring.
            m_edges.emplace(EdgeKey(p[0], p[1]), IFXRingEntry{m, f, 2});
            m_edges.emplace(EdgeKey(p[1], p[2]), IFXRingEntry{m, f, 0});
            m_edges.emplace(EdgeKey(p[2], p[0]), IFXRingEntry{m, f, 1});
        }
    }
}

// Finds the pairs of rings that become one edge when position e moves onto d in step w. Runs while
// the mesh corners, the edge map and the rings still show the state above the step.
void NeighbourBuilder::ChangeRecords(std::uint32_t w) {
    std::vector<IFXNeighbourChange>& list = m_h.m_changes[w];
    // Nothing here changes a ring, so rings walked once are known until the end.
    m_ringOf.clear();
    m_ringFaces.clear();
    m_ringsShare.clear();
    // Holds one change per position x; positions already in the list are entered first, so they
    // are not added again.
    std::unordered_set<std::uint32_t> listed;
    for (const IFXNeighbourChange& c : list)
        listed.insert(c.position);
    // Each new change goes before those found before it.
    std::vector<IFXNeighbourChange> found;
    for (const std::uint32_t m : m_active) {
        const MeshSteps& steps = *m_h.m_updates->Steps(m);
        const CIFXNeighbourHolder::MeshState& s = m_h.m_state[m];
        const MeshStep& step = steps.steps[s.stepsApplied - 1];
        // The updates of all steps lie in one array, and those of the current step end at
        // updatesApplied. With 7 applied and 3 in the step, they are 4, 5 and 6. This is why Run
        // lowers updatesApplied only after the builder methods.
        for (std::uint32_t i = s.updatesApplied - step.faceUpdateCount; i < s.updatesApplied; ++i) {
            const CompiledFaceUpdate& u = steps.faceUpdates[i];
            const std::uint32_t e = PositionAt(m, u.face, u.corner);
            const std::uint32_t d = m_h.m_positionOf[m][u.oldVertex];
            // The corner changes its vertex but not its position, so no edge moves and no rings
            // meet.
            if (m_h.m_positionOf[m][u.newVertex] == d)
                continue;
            for (std::uint32_t k = 1; k <= 2; ++k) {
                // The two other corners of the face stay put; the edge from each of them to e is
                // about to become its edge to d.
                const std::uint32_t x = PositionAt(m, u.face, (u.corner + k) % 3);
                IFXRingEntry toE, toD;
                // Both edges must exist already for there to be two rings to merge. If a triangle
                // lies on both rings, no splice is recorded, as Unlink joins the rings on its two
                // sides when it is removed.
                if (!FindEdge(x, d, &toD) || !FindEdge(x, e, &toE) || SharesFaceUnchanged(toE, toD))
                    continue;
                if (listed.insert(x).second)
                    found.push_back(IFXNeighbourChange{x, toE, toD});
            }
        }
    }
    list.insert(list.begin(), found.rbegin(), found.rend());
}

// Marks twins among the faces on the rings of the removed faces, and stores for a removed face the
// corner opposite the edge that collapses. Unlink and Link later take the other two corners as the
// ones to edit.
void NeighbourBuilder::CollapseCorners() {
    std::vector<IFXRingEntry> ring, next;
    for (auto active = m_active.rbegin(); active != m_active.rend(); ++active) {
        const std::uint32_t m = *active;
        const CIFXNeighbourHolder::MeshState& s = m_h.m_state[m];
        for (std::uint32_t f = s.faceCount; f < s.removedEnd; ++f) {
            // A twin makes no choice of its own; it receives a corner when it lies on the ring
            // chosen for another face.
            if (m_h.Flags(m, f) & IFX_FACE_TWIN)
                continue;
            // Faces that share two edges with F are its twins.
            for (std::uint32_t k = 0; k < 3; ++k) {
                // The three passes compare edges 0 and 1, 1 and 2, then 2 and 0, so each pair of
                // edges is covered.
                Ring({m, f, k}, &ring);
                Ring({m, f, (k + 1) % 3}, &next);
                m_faces.clear();
                for (const IFXRingEntry& e : ring)
                    if (!(e.mesh == m && e.face == f))
                        m_faces.insert(FaceKey(e.mesh, e.face));
                for (const IFXRingEntry& e : next)
                    if (m_faces.count(FaceKey(e.mesh, e.face)))
                        m_h.Flags(e.mesh, e.face) |= IFX_FACE_TWIN;
            }
            std::uint32_t chosen = kNoId, returning = kNoId;
            for (std::uint32_t c = 0; c < 3 && chosen == kNoId; ++c) {
                const IFXRingEntry own{m, f, c};
                // Looks across the edge for the next face that is not a twin. Twins are skipped
                // because they lie on two of the face's edges and so do not tell which one
                // collapses.
                IFXRingEntry x = m_h.Successor(own);
                for (std::uint64_t i = 0; i <= m_h.m_entryCount && !(x == own) && (m_h.Flags(x.mesh, x.face) & IFX_FACE_TWIN);
                     ++i)
                    x = m_h.Successor(x);
                if (x == own) {
                    if (returning == kNoId)
                        returning = c;
                } else if (RemovedBy(x.mesh, x.face)) {
                    // Another face removed in the same step lies across this edge, so the edge is
                    // taken as the collapsing one. The first such corner wins.
                    chosen = c;
                }
            }
            // Without a removed neighbour, an edge whose walk came back to the face itself is
            // taken, such as a border edge, where the entry is its own successor.
            if (chosen == kNoId)
                chosen = returning;
            // The flags keep the value they had, which is the no-collapse mark unless an earlier
            // ring wrote a corner, and with that mark Unlink and Link leave the face alone.
            if (chosen == kNoId)
                continue;
            Ring({m, f, chosen}, &ring);
            // Each face on the ring has its own corner opposite the shared edge, so e.corner is
            // stored rather than the chosen corner of f.
            for (const IFXRingEntry& e : ring) {
                std::uint8_t& flags = m_h.Flags(e.mesh, e.face);
                flags = static_cast<std::uint8_t>((flags & ~IFX_FACE_COLLAPSE_MASK) | e.corner);
            }
        }
    }
}

// Brings the edge map to the state below the step. It needs the mesh corners from above the step
// and the rings with the removed faces still in them, so it runs before Unlink and SetResolution.
void NeighbourBuilder::UpdateEdges() {
    for (const std::uint32_t m : m_active) {
        const MeshSteps& steps = *m_h.m_updates->Steps(m);
        const CIFXNeighbourHolder::MeshState& s = m_h.m_state[m];
        const MeshStep& step = steps.steps[s.stepsApplied - 1];
        for (std::uint32_t i = s.updatesApplied - step.faceUpdateCount; i < s.updatesApplied; ++i) {
            const CompiledFaceUpdate& u = steps.faceUpdates[i];
            const std::uint32_t d = m_h.m_positionOf[m][u.oldVertex];
            if (m_h.m_positionOf[m][u.newVertex] == d)
                continue;
            const std::uint32_t e = PositionAt(m, u.face, u.corner);
            const std::uint32_t x1 = PositionAt(m, u.face, (u.corner + 1) % 3);
            const std::uint32_t x2 = PositionAt(m, u.face, (u.corner + 2) % 3);
            // The edge from x1 to d lies opposite the corner of x2, and the edge from x2 to d
            // opposite the corner of x1, hence the crossed offsets.
            m_edges[EdgeKey(x1, d)] = IFXRingEntry{m, u.face, (u.corner + 2) % 3};
            m_edges[EdgeKey(x2, d)] = IFXRingEntry{m, u.face, (u.corner + 1) % 3};
            m_edges.erase(EdgeKey(e, x1));
            m_edges.erase(EdgeKey(e, x2));
        }
    }
    std::vector<IFXRingEntry> ring;
    for (const std::uint32_t m : m_active) {
        const CIFXNeighbourHolder::MeshState& s = m_h.m_state[m];
        for (std::uint32_t f = s.faceCount; f < s.removedEnd; ++f) {
            const std::uint32_t p[3] = {PositionAt(m, f, 0), PositionAt(m, f, 1), PositionAt(m, f, 2)};
            for (std::uint32_t k = 0; k < 3; ++k) {
                const auto it = m_edges.find(EdgeKey(p[k], p[(k + 1) % 3]));
                if (it == m_edges.end() || !RemovedBy(it->second.mesh, it->second.face))
                    continue;
                Ring(it->second, &ring);
                // A surviving triangle on the same ring can stand for the edge just as well; if
                // the whole ring goes, the edge goes with it.
                const auto keep = std::find_if(ring.begin(), ring.end(), [&](const IFXRingEntry& x) {
                    return !RemovedBy(x.mesh, x.face);
                });
                if (keep == ring.end())
                    m_edges.erase(it);
                else
                    it->second = *keep;
            }
        }
    }
}

void NeighbourBuilder::Run() {
    CIFXNeighbourHolder& h = m_h;
    FillEdges();
    // Goes through the steps from the highest to 0, with w also the index of the change list and
    // the resolution reached at the end of the pass.
    for (std::uint32_t w = h.m_stepCount; w-- > 0;) {
        // Only the meshes of the step before can hold a removed range.
        for (const std::uint32_t m : m_active)
            h.m_state[m].removedEnd = 0;
        h.MeshesAt(w, true, &m_active);
        for (const std::uint32_t m : m_active) {
            CIFXNeighbourHolder::MeshState& s = h.m_state[m];
            // The removed range must be set before the builder methods, as RemovedBy reads it,
            // while stepsApplied still counts the step so that they can find its data.
            s.removedEnd = s.faceCount;
            s.faceCount -= h.m_updates->Steps(m)->steps[s.stepsApplied - 1].newFaceCount;
        }
        ChangeRecords(w);
        CollapseCorners();
        UpdateEdges();
        for (const std::uint32_t m : m_active) {
            CIFXNeighbourHolder::MeshState& s = h.m_state[m];
            s.updatesApplied -= h.m_updates->Steps(m)->steps[s.stepsApplied - 1].faceUpdateCount;
            --s.stepsApplied;
            // Faces leave from the last to the first, and meshes in ascending order. Link later
            // runs both orders backwards, so each face meets the neighbours it had when it left.
            for (std::uint32_t f = s.removedEnd; f-- > s.faceCount;)
                h.Unlink(m, f);
        }
        h.ApplyChanges(w);
        h.m_holder->SetResolution(w);
    }
    // Replays the steps upwards to bring the records and the meshes back to full resolution, with
    // the changes and flags just found.
    for (std::uint32_t r = 1; r <= h.m_stepCount; ++r) {
        h.ApplyChanges(r - 1);
        h.MeshesAt(r - 1, false, &m_active);
        for (auto m = m_active.rbegin(); m != m_active.rend(); ++m)
            h.LinkStep(*m);
        h.m_holder->SetResolution(r);
    }
}

// Makes no range check: mesh and face must name an existing record. The reference is writable even
// from a const holder.
std::uint8_t& CIFXNeighbourHolder::Flags(std::uint32_t mesh, std::uint32_t face) const {
    return m_data->Records(mesh)[face].faceFlags;
}

IFXRingEntry CIFXNeighbourHolder::Successor(const IFXRingEntry& e) const {
    const IFXNeighbourRecord& r = m_data->Records(e.mesh)[e.face];
    return {r.mesh[e.corner], r.face[e.corner], static_cast<std::uint32_t>(r.cornerFlags[e.corner] & IFX_NEIGHBOUR_CORNER_MASK)};
}

void CIFXNeighbourHolder::Name(const IFXRingEntry& slot, const IFXRingEntry& target) {
    IFXNeighbourRecord& r = m_data->Records(slot.mesh)[slot.face];
    r.mesh[slot.corner] = target.mesh;
    r.face[slot.corner] = target.face;
    // Only the corner bits change; the direction bit and the bits of other users in the same byte
    // stay.
    r.cornerFlags[slot.corner] =
        static_cast<std::uint8_t>((r.cornerFlags[slot.corner] & ~IFX_NEIGHBOUR_CORNER_MASK) | target.corner);
    std::size_t at = 0;
    // Keeps the predecessor table current once it exists. The former target of slot may still list
    // it, which Predecessor notices by checking.
    if (!m_predecessor.empty() && EntryIndex(target, &at))
        m_predecessor[at] = slot;
}

bool CIFXNeighbourHolder::EntryIndex(const IFXRingEntry& e, std::size_t* index) const {
    if (e.mesh >= m_meshCount || e.mesh >= m_data->MeshCount() || e.face >= m_data->RecordCount(e.mesh) ||
        e.corner > 2)
        return false;
    *index = m_entryBase[e.mesh] + 3 * std::size_t{e.face} + e.corner;
    return true;
}

void CIFXNeighbourHolder::BuildPredecessors() const {
    const std::uint32_t meshes = std::min<std::uint32_t>(m_meshCount, m_data->MeshCount());
    m_entryBase.assign(meshes, 0);
    std::size_t total = 0;
    for (std::uint32_t m = 0; m < meshes; ++m) {
        m_entryBase[m] = total;
        total += 3 * std::size_t{m_data->RecordCount(m)};
    }
    // Unset slots name themselves, which never passes the check.
    m_predecessor.resize(total);
    for (std::uint32_t m = 0; m < meshes; ++m)
        for (std::uint32_t f = 0; f < m_data->RecordCount(m); ++f)
            for (std::uint32_t c = 0; c < 3; ++c)
                m_predecessor[m_entryBase[m] + 3 * std::size_t{f} + c] = IFXRingEntry{m, f, c};
    for (std::uint32_t m = 0; m < meshes; ++m)
        for (std::uint32_t f = 0; f < m_data->RecordCount(m); ++f)
            for (std::uint32_t c = 0; c < 3; ++c) {
                const IFXRingEntry x{m, f, c};
                std::size_t at = 0;
                if (EntryIndex(Successor(x), &at))
                    m_predecessor[at] = x;
            }
}

// Swaps the successors of a and b, which joins two rings or splits one. From a to x to a and b to
// y to b comes a, y, b, x, a; the same call again parts them.
void CIFXNeighbourHolder::Splice(const IFXRingEntry& a, const IFXRingEntry& b) {
    // Both successors are read before either is written, or the second write would use the new
    // link.
    const IFXRingEntry sa = Successor(a);
    const IFXRingEntry sb = Successor(b);
    Name(a, sb);
    Name(b, sa);
}

bool CIFXNeighbourHolder::Predecessor(const IFXRingEntry& e, IFXRingEntry* out) const {
    if (m_predecessor.empty() && m_data != nullptr)
        BuildPredecessors();
    std::size_t at = 0;
    // The table is a hint: an entry counts only if its successor is still e. Otherwise the ring is
    // walked and the table corrected.
    if (EntryIndex(e, &at) && Successor(m_predecessor[at]) == e) {
        *out = m_predecessor[at];
        return true;
    }
    IFXRingEntry x = e;
    for (std::uint64_t i = 0; i <= m_entryCount; ++i) {
        const IFXRingEntry s = Successor(x);
        if (s == e) {
            *out = x;
            if (EntryIndex(e, &at))
                m_predecessor[at] = x;
            return true;
        }
        x = s;
    }
    return false;
}

// Takes the face out of the rings of its two edges that do not collapse. The face's own record is
// not cleared, since Link reads the old successors from it.
void CIFXNeighbourHolder::Unlink(std::uint32_t mesh, std::uint32_t face) {
    const std::uint8_t flags = Flags(mesh, face);
    const std::uint32_t k = flags & IFX_FACE_COLLAPSE_MASK;
    if (k == IFX_FACE_NO_COLLAPSE)
        return;
    const IFXRingEntry a{mesh, face, (k + 1) % 3}, b{mesh, face, (k + 2) % 3};
    const IFXRingEntry sa = Successor(a), sb = Successor(b);
    IFXRingEntry pa, pb;
    if (!Predecessor(a, &pa) || !Predecessor(b, &pb))
        return;
    const auto own = [&](const IFXRingEntry& x) { return x.mesh == mesh && x.face == face; };
    // A twin is cut out of each ring separately, without joining the two.
    if (flags & IFX_FACE_TWIN) {
        Name(pa, sa);
        Name(pb, sb);
    } else if (own(sa) && own(sb)) {
    } else if (own(sb)) {
        Name(pa, sa);
    } else if (own(sa)) {
        Name(pb, sb);
    } else {
        // Crossing the links makes one ring of both: the edges at either side of the removed face
        // become the same edge.
        Name(pa, sb);
        Name(pb, sa);
    }
}

void CIFXNeighbourHolder::Link(std::uint32_t mesh, std::uint32_t face) {
    const std::uint8_t flags = Flags(mesh, face);
    const std::uint32_t k = flags & IFX_FACE_COLLAPSE_MASK;
    if (k == IFX_FACE_NO_COLLAPSE)
        return;
    const IFXRingEntry a{mesh, face, (k + 1) % 3}, b{mesh, face, (k + 2) % 3};
    const IFXRingEntry sa = Successor(a), sb = Successor(b);
    const auto own = [&](const IFXRingEntry& x) { return x.mesh == mesh && x.face == face; };
    IFXRingEntry pa, pb;
    // Looks up who now precedes the old successors. After the crossed join of Unlink, the entry
    // before sa is the one that once preceded b, and the entry before sb the one that once
    // preceded a.
    const bool hasPa = !own(sa) && Predecessor(sa, &pa);
    const bool hasPb = !own(sb) && Predecessor(sb, &pb);
    // Each entry put into a ring now comes before its own successor.
    const auto insert = [&](const IFXRingEntry& before, const IFXRingEntry& x) {
        Name(before, x);
        std::size_t at = 0;
        if (!m_predecessor.empty() && EntryIndex(Successor(x), &at))
            m_predecessor[at] = x;
    };
    if (flags & IFX_FACE_TWIN) {
        if (hasPa)
            insert(pa, a);
        if (hasPb)
            insert(pb, b);
    } else if (own(sa) && own(sb)) {
    } else if (own(sb)) {
        if (hasPa)
            insert(pa, a);
    } else if (own(sa)) {
        if (hasPb)
            insert(pb, b);
    } else if (hasPa && hasPb) {
        // This undoes the crossing, so b goes after pa and a after pb, which parts the joined ring
        // into the two old ones.
        insert(pa, b);
        insert(pb, a);
    }
}

void CIFXNeighbourHolder::ApplyChanges(std::uint32_t w) {
    if (w >= m_changes.size())
        return;
    for (const IFXNeighbourChange& c : m_changes[w])
        Splice(c.first, c.second);
}

bool CIFXNeighbourHolder::HasStepAt(std::uint32_t mesh, std::uint32_t w) const {
    const MeshState& s = m_state[mesh];
    // The test for an applied step must come first, or the index would wrap below zero.
    return s.stepsApplied > 0 && (*m_updates->StepMap(mesh))[s.stepsApplied - 1] >= static_cast<std::int64_t>(w);
}

bool CIFXNeighbourHolder::NextStepBelow(std::uint32_t mesh, std::uint32_t r) const {
    const MeshState& s = m_state[mesh];
    return s.stepsApplied < m_updates->Steps(mesh)->stepCount &&
           (*m_updates->StepMap(mesh))[s.stepsApplied] < static_cast<std::int64_t>(r);
}

// Lists the meshes that move at authoring step w. Without an ordered index the step maps are
// scanned: with map values 0 and 2, a mesh moves at w = 2 and w = 0 but not at w = 1, in either
// direction.
void CIFXNeighbourHolder::MeshesAt(std::uint32_t w, bool removing, std::vector<std::uint32_t>* out) const {
    out->clear();
    if (!m_updates)
        return;
    if (m_index.Ordered() && m_index.StepCount() == m_updates->AuthorStepCount()) {
        // Every mesh stands at the steps below the current one, so the steps
        // made by authoring step w are the ones that move.
        if (w < m_index.StepCount())
            out->assign(m_index.Begin(w), m_index.End(w));
        return;
    }
    for (std::uint32_t m = 0; m < m_meshCount; ++m)
        if (removing ? HasStepAt(m, w) : NextStepBelow(m, w + 1))
            out->push_back(m);
}

// The step must be read before stepsApplied grows, since that count is also the index of the next
// step.
void CIFXNeighbourHolder::LinkStep(std::uint32_t mesh) {
    MeshState& s = m_state[mesh];
    const MeshStep& step = m_updates->Steps(mesh)->steps[s.stepsApplied];
    ++s.stepsApplied;
    s.updatesApplied += step.faceUpdateCount;
    const std::uint32_t first = s.faceCount;
    s.faceCount += step.newFaceCount;
    for (std::uint32_t f = first; f < s.faceCount; ++f)
        Link(mesh, f);
}

// Sets the counters to full resolution, with every step and update applied.
void CIFXNeighbourHolder::ResetState() {
    m_state.assign(m_meshCount, MeshState{});
    for (std::uint32_t m = 0; m < m_meshCount; ++m) {
        const MeshSteps* steps = m_updates->Steps(m);
        m_state[m].stepsApplied = steps->stepCount;
        m_state[m].updatesApplied = steps->faceUpdateCount;
        m_state[m].faceCount = m_set ? m_set->Mesh(m)->FaceCapacity() : m_data->RecordCount(m);
    }
}

IFXRESULT CIFXNeighbourHolder::Initialize(CIFXMeshSet* meshSet, CIFXUpdateSetHolder* holder, CIFXNeighbourData* data,
                                          CIFXCompiledUpdateSet* updateSet, const CIFXVertexMap* map) {
    if (!meshSet || !holder || !data || !updateSet || !map)
        return IFX_E_INVALID_POINTER;
    const std::uint32_t meshes = meshSet->MeshCount();
    // The walk starts at the top, so the holder must stand at full resolution and each mesh must
    // show its full face capacity. These checks come before any member is written, so a refused
    // call leaves the object as it was.
    if (updateSet->MeshCount() != meshes || data->MeshCount() != meshes || holder->GetUpdateSet() != updateSet ||
        holder->GetResolution() != updateSet->AuthorStepCount())
        return IFX_E_UNDEFINED;
    for (std::uint32_t m = 0; m < meshes; ++m) {
        const CIFXMesh* mesh = meshSet->Mesh(m);
        if (!mesh || mesh->FaceCapacity() > data->RecordCount(m) || mesh->FaceCount() != mesh->FaceCapacity())
            return IFX_E_UNDEFINED;
        // Every ring entry must name a record that exists.
        const IFXNeighbourRecord* records = data->Records(m);
        for (std::uint32_t f = 0; f < mesh->FaceCapacity(); ++f)
            for (int c = 0; c < 3; ++c)
                if (records[f].mesh[c] >= meshes || records[f].face[c] >= data->RecordCount(records[f].mesh[c]))
                    return IFX_E_UNDEFINED;
    }
    try {
        // The table describes the records of earlier data, so it is dropped and built again at the
        // first predecessor lookup.
        m_predecessor.clear();
        m_set = meshSet;
        m_holder = holder;
        m_data = data;
        m_updates = updateSet;
        m_meshCount = meshes;
        m_entryCount = 0;
        m_positionOf.assign(meshes, {});
        for (std::uint32_t m = 0; m < meshes; ++m) {
            m_positionOf[m].assign(meshSet->Mesh(m)->VertexCapacity(), kNoId);
            m_entryCount += 3ull * meshSet->Mesh(m)->FaceCapacity();
        }
        std::uint32_t base = 0;
        for (std::uint32_t g = 0; g < map->GroupCount(); ++g) {
            for (std::uint32_t k = 0; k < map->PositionCount(g); ++k) {
                const CIFXVertexMap::Pair* pairs = map->Pairs(g, k);
                for (std::uint32_t i = 0; i < map->PairCount(g, k); ++i)
                    if (pairs[i].mesh < meshes && pairs[i].vertex < m_positionOf[pairs[i].mesh].size())
                        m_positionOf[pairs[i].mesh][pairs[i].vertex] = base + k;
            }
            // Positions are numbered through all groups: if group 0 has 4 positions, position 2 of
            // group 1 gets id 6.
            base += map->PositionCount(g);
        }
        // A vertex the map leaves out gets an id of its own.
        for (auto& mesh : m_positionOf)
            for (auto& id : mesh)
                if (id == kNoId)
                    id = base++;
        m_positionCount = base;
        m_stepCount = updateSet->AuthorStepCount();
        m_step = m_stepCount;
        m_changes.assign(std::size_t{m_stepCount} + 1, {});
        m_index.Build(*updateSet);
        ResetState();
        for (std::uint32_t m = 0; m < meshes; ++m)
            for (std::uint32_t f = 0; f < meshSet->Mesh(m)->FaceCount(); ++f) {
                // Starts faces without a collapse corner, so those for which Run finds none are
                // passed over by Unlink and Link.
                std::uint8_t& flags = Flags(m, f);
                flags = static_cast<std::uint8_t>((flags & ~(IFX_FACE_COLLAPSE_MASK | IFX_FACE_TWIN | 0x40)) |
                                                  IFX_FACE_NO_COLLAPSE);
            }
        NeighbourBuilder builder(*this);
        builder.Run();
        ResetState();
        m_step = m_stepCount;
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

// Starts at step 0 with no steps applied and without a mesh set. The change lists begin empty and
// can be filled through SetChangeList before SetStep moves up.
IFXRESULT CIFXNeighbourHolder::InitializeEmpty(CIFXNeighbourData* data, CIFXCompiledUpdateSet* updateSet) {
    if (!data || !updateSet)
        return IFX_E_INVALID_POINTER;
    try {
        m_predecessor.clear();
        m_set = nullptr;
        m_data = data;
        m_updates = updateSet;
        m_meshCount = data->MeshCount();
        m_step = 0;
        m_stepCount = updateSet->MaxResolution();
        m_changes.assign(std::size_t{m_stepCount} + 1, {});
        m_index.Build(*updateSet);
        m_state.assign(m_meshCount, MeshState{});
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    return IFX_OK;
}

const std::vector<IFXNeighbourChange>& CIFXNeighbourHolder::GetChangeList(std::uint32_t w) const {
    return w < m_changes.size() ? m_changes[w] : kNoChanges;
}

void CIFXNeighbourHolder::SetChangeList(std::uint32_t w, std::vector<IFXNeighbourChange> changes) {
    if (w < m_changes.size())
        m_changes[w] = std::move(changes);
}

void CIFXNeighbourHolder::SetStep(std::uint32_t w) {
    if (!m_updates)
        return;
    // A step past the last is clamped to it. The move goes through each step between, because
    // every splice list builds on the rings the one before left.
    w = std::min(w, m_updates->AuthorStepCount());
    while (m_step < w)
        StepUp();
    while (m_step > w)
        StepDown();
}

void CIFXNeighbourHolder::StepUp() {
    // The splices come first because StepDown does them last; the faces are then linked into the
    // rings they were taken from.
    ApplyChanges(m_step);
    MeshesAt(m_step, false, &m_due);
    ++m_step;
    for (auto m = m_due.rbegin(); m != m_due.rend(); ++m)
        LinkStep(*m);
}

void CIFXNeighbourHolder::StepDown() {
    // Lowered first, so that the step from 4 to 3 uses list 3, the same one StepUp uses from 3 to
    // 4.
    --m_step;
    MeshesAt(m_step, true, &m_due);
    for (const std::uint32_t m : m_due) {
        MeshState& s = m_state[m];
        const MeshStep& step = m_updates->Steps(m)->steps[s.stepsApplied - 1];
        --s.stepsApplied;
        s.updatesApplied -= step.faceUpdateCount;
        const std::uint32_t end = s.faceCount;
        s.faceCount -= step.newFaceCount;
        for (std::uint32_t f = end; f-- > s.faceCount;)
            Unlink(m, f);
    }
    ApplyChanges(m_step);
}
