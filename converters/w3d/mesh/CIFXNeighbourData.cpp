/*
 * Finds, for each side of each face, the next face sharing that edge, across all meshes of a set.
 * Build allocates a record per face, then gives vertices position ids, either from a vertex map or
 * by welding equal coordinates. Edges are keyed by their two ids, so faces meet even where they
 * use different vertices at the same place. The faces on an edge are finally linked into a ring,
 * which is what the records store.
 */
#include "converters/w3d/mesh/CIFXNeighbourData.h"

#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

// Equal ids mean the same position, also between different meshes.
struct Ids {
    // Per mesh, per current vertex.
    std::vector<std::vector<std::uint32_t>> of;
    // Lowest id not yet given out.
    std::uint32_t next = 0;
};

// Vertices the map or the weld left out (no position) get an id of their own
// so that they join no edge by accident.
void GiveMissingIds(Ids& ids) {
    for (auto& mesh : ids.of)
        for (auto& id : mesh)
            if (id == kNoId)
                id = ids.next++;
}

// Numbers the positions consecutively through the groups: if group 0 has 5 positions, position 2
// of group 1 gets id 7.
void IdsFromMap(const CIFXVertexMap& map, Ids& ids) {
    std::uint32_t base = 0;
    for (std::uint32_t g = 0; g < map.GroupCount(); ++g) {
        const std::uint32_t positions = map.PositionCount(g);
        for (std::uint32_t k = 0; k < positions; ++k) {
            const CIFXVertexMap::Pair* pairs = map.Pairs(g, k);
            const std::uint32_t count = map.PairCount(g, k);
            for (std::uint32_t i = 0; i < count; ++i) {
                const auto& p = pairs[i];
                // The map may name vertices beyond those in use, or an empty slot, whose list has
                // no elements; such pairs are skipped.
                if (p.mesh < ids.of.size() && p.vertex < ids.of[p.mesh].size())
                    ids.of[p.mesh][p.vertex] = base + k;
            }
        }
        base += positions;
    }
    // GiveMissingIds continues from here, so its ids cannot clash with those of the map.
    ids.next = base;
}

struct Vertex {
    std::uint32_t mesh;
    std::uint32_t index;
    float p[3];
};

// Gives the cell along one axis, from 0 to d - 1. The range is tested before the cast, because
// converting a double that doesn't fit is undefined; written as a negation, the test catches NaN
// too.
std::uint32_t GridCoordinate(float value, float low, double scale, std::uint32_t d) {
    const double at = std::floor((static_cast<double>(value) - low) * scale);
    // Non-finite coordinates fall in cell 0; they never compare equal anyway.
    if (!(at >= 0.0 && at < 4294967295.0))
        return 0;
    return static_cast<std::uint32_t>(at) % d;
}

// Sorts all positions into a d * d * d grid and compares vertices just within their cell, which
// avoids testing every pair. Meshes without usable positions are passed over, and their vertices
// get separate ids later.
void IdsFromWeld(const CIFXMeshSet& set, Ids& ids) {
    std::vector<Vertex> vertices;
    for (std::uint32_t m = 0; m < set.MeshCount(); ++m) {
        CIFXMesh* mesh = set.Mesh(m);
        if (mesh == nullptr)
            continue;
        std::uint32_t attributes = 0;
        mesh->GetAttributes(&attributes);
        if ((attributes & IFX_MESH_POSITIONS) == 0)
            continue;
        IFXIterator it;
        mesh->GetPositions(&it);
        if (it.pointer == nullptr || it.stride < 12)
            continue;
        const std::uint32_t count = static_cast<std::uint32_t>(ids.of[m].size());
        for (std::uint32_t v = 0; v < count; ++v) {
            Vertex x{m, v, {}};
            std::memcpy(x.p, it.pointer + std::size_t{v} * it.stride, sizeof x.p);
            vertices.push_back(x);
        }
    }
    const std::size_t n = vertices.size();
    if (n == 0)
        return;
    float low[3], high[3];
    for (int a = 0; a < 3; ++a)
        low[a] = high[a] = vertices[0].p[a];
    for (const Vertex& x : vertices)
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], x.p[a]);
            high[a] = std::max(high[a], x.p[a]);
        }
    // About one cell per vertex: 27 vertices give d = 3, and a single one gives d = 1.
    const auto d = static_cast<std::uint32_t>(std::floor(std::cbrt(static_cast<double>(n)) + 0.8));
    double scale[3];
    for (int a = 0; a < 3; ++a) {
        const double extent = static_cast<double>(high[a]) - low[a];
        // The factor just under 1 keeps the highest value in the last cell: with d = 3 and an
        // extent of 10, it lands at 2.99997, cell 2. Extents below 1 count as 1, so a flat mesh
        // causes no division by zero.
        scale[a] = 0.99999 * d / std::max(std::isfinite(extent) ? extent : 1.0, 1.0);
    }
    const std::size_t cells = std::size_t{d} * d * d;
    std::vector<std::uint32_t> cellOf(n);
    // Counting sort: counts go in one place late, so the running sum turns them into start
    // positions. Cells holding 2, 0 and 3 vertices give 0, 2, 2, 5, and cell c covers start[c] up
    // to start[c + 1].
    std::vector<std::uint32_t> start(cells + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& x = vertices[i];
        const std::size_t c = std::size_t{GridCoordinate(x.p[0], low[0], scale[0], d)} * d * d +
                              std::size_t{GridCoordinate(x.p[1], low[1], scale[1], d)} * d +
                              GridCoordinate(x.p[2], low[2], scale[2], d);
        cellOf[i] = static_cast<std::uint32_t>(c);
        ++start[c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        start[c + 1] += start[c];
    std::vector<std::uint32_t> order(n);
    {
        // A copy, because filling advances the positions while start is still needed below.
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            order[fill[cellOf[i]]++] = static_cast<std::uint32_t>(i);
    }
    // Far below the spacing of floats of ordinary size, so in effect the coordinates must be
    // equal; 0 and -0 match.
    const float tiny = std::ldexp(1.0f, -125);
    std::vector<std::uint32_t> distinct;  // first vertex of each distinct position in the cell
    for (std::size_t c = 0; c < cells; ++c) {
        distinct.clear();
        // Ids are handed out in step with distinct, so entry j has id firstId + j.
        const std::uint32_t firstId = ids.next;
        for (std::uint32_t k = start[c]; k < start[c + 1]; ++k) {
            const Vertex& x = vertices[order[k]];
            std::uint32_t id = kNoId;
            for (std::size_t j = 0; j < distinct.size(); ++j) {
                const Vertex& y = vertices[distinct[j]];
                if (std::fabs(x.p[0] - y.p[0]) < tiny && std::fabs(x.p[1] - y.p[1]) < tiny &&
                    std::fabs(x.p[2] - y.p[2]) < tiny) {
                    id = firstId + static_cast<std::uint32_t>(j);
                    break;
                }
            }
            if (id == kNoId) {
                id = ids.next++;
                distinct.push_back(order[k]);
            }
            ids.of[x.mesh][x.index] = id;
        }
    }
}

// One side of one face, as seen from the edge it lies on.
struct Entry {
    std::uint32_t mesh;
    std::uint32_t face;
    std::uint8_t cornerDir;  // corner | 4 × direction
};

// The records in data must have been allocated for this same set. Corner indices and counts are
// checked before use, and any that are out of range end the build with IFX_E_INVALID_VALUE.
IFXRESULT BuildInto(const CIFXMeshSet& set, const CIFXVertexMap* map, CIFXNeighbourData& data) {
    const std::uint32_t meshCount = set.MeshCount();
    Ids ids;
    ids.of.resize(meshCount);
    for (std::uint32_t m = 0; m < meshCount; ++m) {
        CIFXMesh* mesh = set.Mesh(m);
        if (mesh == nullptr)
            continue;
        // The count setters accept any number, and a count above capacity would lead reads past
        // the arrays and records.
        if (mesh->VertexCount() > mesh->VertexCapacity() ||
            mesh->FaceCount() > mesh->FaceCapacity())
            return IFX_E_INVALID_VALUE;
        ids.of[m].assign(mesh->VertexCount(), kNoId);
    }
    if (map != nullptr)
        IdsFromMap(*map, ids);
    else
        IdsFromWeld(set, ids);
    GiveMissingIds(ids);

    // Every edge keyed by (smaller id, larger id); entries in the order entered.
    std::unordered_map<std::uint64_t, std::uint32_t> edgeIndex;
    std::vector<std::uint32_t> edgeOfEntry;
    std::vector<Entry> entries;
    for (std::uint32_t m = 0; m < meshCount; ++m) {
        CIFXMesh* mesh = set.Mesh(m);
        if (mesh == nullptr)
            continue;
        const std::uint32_t* faces = mesh->Faces();
        const auto& id = ids.of[m];
        for (std::uint32_t t = 0; t < mesh->FaceCount(); ++t) {
            const std::uint32_t* corner = faces + std::size_t{t} * 3;
            if (corner[0] >= id.size() || corner[1] >= id.size() || corner[2] >= id.size())
                return IFX_E_INVALID_VALUE;
            const std::uint32_t p[3] = {id[corner[0]], id[corner[1]], id[corner[2]]};
            // Edge (p[a], p[b]) lies opposite corner k.
            const int edges[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
            for (const auto& e : edges) {
                const std::uint32_t first = p[e[0]], second = p[e[1]];
                // Ordering the ids makes both directions meet in one key: 7 to 3 and 3 to 7 both
                // give 3 in the high half and 7 in the low. The direction is kept separately, as 1
                // for 7 to 3.
                const std::uint64_t key = (std::uint64_t{std::min(first, second)} << 32) |
                                          std::max(first, second);
                // emplace leaves an existing key alone, so a known edge returns its old number and
                // a new one gets the next.
                const auto found =
                    edgeIndex.emplace(key, static_cast<std::uint32_t>(edgeIndex.size()));
                edgeOfEntry.push_back(found.first->second);
                const std::uint8_t direction = second < first ? 1 : 0;
                entries.push_back(Entry{m, t, static_cast<std::uint8_t>(e[2] | (direction << 2))});
            }
        }
    }
    // Group the entries by edge, keeping the order entered.
    const std::size_t edgeCount = edgeIndex.size();
    // From here the edge numbers are enough, so the map's contents are dropped before more arrays
    // are built.
    edgeIndex = {};
    std::vector<std::uint32_t> start(edgeCount + 1, 0);
    for (std::uint32_t e : edgeOfEntry)
        ++start[e + 1];
    for (std::size_t e = 0; e < edgeCount; ++e)
        start[e + 1] += start[e];
    std::vector<std::uint32_t> grouped(entries.size());
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < entries.size(); ++i)
            grouped[fill[edgeOfEntry[i]]++] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t e = 0; e < edgeCount; ++e) {
        const std::uint32_t first = start[e], end = start[e + 1];
        for (std::uint32_t k = first; k < end; ++k) {
            const Entry& self = entries[grouped[k]];
            // The last entry wraps to the first. Faces A, B, C on one edge give A to B, B to C, C
            // to A; a face alone on its edge names itself.
            const Entry& next = entries[grouped[k + 1 < end ? k + 1 : first]];
            IFXNeighbourRecord& record = data.Records(self.mesh)[self.face];
            // The record slot is the corner opposite the edge, so each of a face's three sides has
            // its own.
            const int corner = self.cornerDir & IFX_NEIGHBOUR_CORNER_MASK;
            record.mesh[corner] = next.mesh;
            record.face[corner] = next.face;
            // Combines this face's own direction along the edge with the neighbour's opposite
            // corner, which tells a walker which slot to read in the next record.
            record.cornerFlags[corner] =
                static_cast<std::uint8_t>((self.cornerDir & IFX_NEIGHBOUR_DIRECTION) |
                                          (next.cornerDir & IFX_NEIGHBOUR_CORNER_MASK));
        }
    }
    return IFX_OK;
}

}  // namespace

// Sized by capacity rather than count, so the records also have room for faces not in use. The new
// records are swapped in once complete; if memory runs out, the old ones remain.
IFXRESULT CIFXNeighbourData::Allocate(const CIFXMeshSet& set) {
    try {
        std::vector<std::vector<IFXNeighbourRecord>> records(set.MeshCount());
        for (std::uint32_t m = 0; m < set.MeshCount(); ++m)
            if (set.Mesh(m) != nullptr)
                records[m].assign(set.Mesh(m)->FaceCapacity(), IFXNeighbourRecord{});
        m_records.swap(records);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    } catch (const std::length_error&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    m_set = &set;
    return IFX_OK;
}

// Null for an index out of range, an empty slot or a mesh with no face capacity.
IFXNeighbourRecord* CIFXNeighbourData::Records(std::uint32_t mesh) {
    return mesh < m_records.size() && !m_records[mesh].empty() ? m_records[mesh].data() : nullptr;
}

const IFXNeighbourRecord* CIFXNeighbourData::Records(std::uint32_t mesh) const {
    return mesh < m_records.size() && !m_records[mesh].empty() ? m_records[mesh].data() : nullptr;
}

std::uint32_t CIFXNeighbourData::RecordCount(std::uint32_t mesh) const {
    return mesh < m_records.size() ? static_cast<std::uint32_t>(m_records[mesh].size()) : 0;
}

// Catches the exceptions the containers throw in BuildInto as well and turns them into a result
// code. out is written on success alone, so after a failure it still holds what it held before.
IFXRESULT CIFXNeighbourData::Build(const CIFXMeshSet& set, const CIFXVertexMap* map,
                                   std::unique_ptr<CIFXNeighbourData>* out) {
    if (out == nullptr)
        return IFX_E_INVALID_POINTER;
    try {
        auto data = std::make_unique<CIFXNeighbourData>();
        IFXRESULT r = data->Allocate(set);
        if (IFXSUCCESS(r))
            r = BuildInto(set, map, *data);
        if (IFXSUCCESS(r))
            *out = std::move(data);
        return r;
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    } catch (const std::length_error&) {
        return IFX_E_OUT_OF_MEMORY;
    }
}
