// The mesh object's geometry to and from the project file's mesh element.
#include "database/CqvDatabase.h"
#include "database/ElementIds.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "qvml/CqvmlMesh.h"
#include "scene/objects/CsgKeptVertices.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgVertexFan.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Clears the stamps whichever way the export ends.
class StampReset {
public:
    explicit StampReset(CqvTopoMesh& mesh) : m_mesh(mesh) {}
    ~StampReset() { m_mesh.ResetStamps(); }
    StampReset(const StampReset&) = delete;
    StampReset& operator=(const StampReset&) = delete;

private:
    CqvTopoMesh& m_mesh;
};

// An entity id of the file's material number, the loader's offset added;
// computed without overflow, whatever the file holds.
std::int32_t EntityIdOf(int offset, int number) {
    const std::uint32_t sum = static_cast<std::uint32_t>(offset) + static_cast<std::uint32_t>(number);
    return static_cast<std::int32_t>(sum);
}

std::int32_t AsEntityKind(std::int32_t id) {
    return (kEntityKind << kElementCounterBits) | GetElementCounter(id);
}

CsgMaterial* MaterialOf(CqvDatabase* database, std::int32_t id) {
    return database != nullptr ? dynamic_cast<CsgMaterial*>(database->GetEntity(id)) : nullptr;
}

// Whether a number comes twice; small lists are compared pair by pair.
bool HasRepeats(const std::vector<int>& numbers, std::vector<int>& sorted) {
    const std::size_t n = numbers.size();
    if (n <= 8) {
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (numbers[i] == numbers[j])
                    return true;
        return false;
    }
    sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The normal numbers the file gives the corners of the faces read so far,
// kept beside the edges (found through their stamps, which this class
// hands out). An edge whose corner numbers differ on either end turns sharp
// as soon as its second face is read, while both faces are still at hand.
class CornerNormals {
public:
    void Record(CqvHalfEdge* from, const CqvmlFace& source, int count) {
        CqvHalfEdge* h = from;
        int i = 0;
        do {
            Sides& sides = SidesOf(h->edge);
            const int side = h == h->edge->halfEdge ? 0 : 1;
            sides.number[side] = source.GetNormal(i);
            sides.given[side] = true;
            ++i;
            h = h->previous;
        } while (h != nullptr && h != from && i < count);
        // The edges of this face that had a face on their other side already.
        h = from;
        do {
            CqvHalfEdge* t = h->twin;
            if (t != nullptr && t->face != nullptr && !h->edge->sharp && IsSharp(h, t))
                h->edge->sharp = true;
            h = h->previous;
        } while (h != nullptr && h != from);
    }

private:
    struct Sides {
        CqvEdge* edge = nullptr;
        int number[2] = {0, 0};
        bool given[2] = {false, false};
    };

    const Sides* Find(const CqvEdge* e) const {
        if (e == nullptr || e->stamp < 0 || static_cast<std::size_t>(e->stamp) >= m_sides.size())
            return nullptr;
        const Sides& sides = m_sides[static_cast<std::size_t>(e->stamp)];
        return sides.edge == e ? &sides : nullptr;
    }
    Sides& SidesOf(CqvEdge* e) {
        if (const Sides* found = Find(e))
            return const_cast<Sides&>(*found);
        e->stamp = static_cast<std::int32_t>(m_sides.size());
        m_sides.emplace_back().edge = e;
        return m_sides.back();
    }
    bool Number(const CqvHalfEdge* h, int& out) const {
        const Sides* sides = h != nullptr ? Find(h->edge) : nullptr;
        if (sides == nullptr)
            return false;
        const int side = h == h->edge->halfEdge ? 0 : 1;
        out = sides->number[side];
        return sides->given[side];
    }
    // Either end of the edge: the two corners there, one in each face.
    bool IsSharp(const CqvHalfEdge* h, const CqvHalfEdge* t) const {
        int a = 0, b = 0;
        if (Number(t, a) && Number(h->next, b) && a != b)
            return true;
        return Number(h, a) && Number(t->next, b) && a != b;
    }

    std::vector<Sides> m_sides;
};

} // namespace

bool AddFaceToQvmlMaterialGroup(CqvmlMesh* mesh, int faceNumber, int groupMaterialId, int key,
                                CsgQvmlGroupMap& groups) {
    if (groups.last == nullptr || groups.lastKey != key) {
        auto found = groups.groups.find(key);
        if (found == groups.groups.end()) {
            CqvmlMaterialGroup* group = mesh != nullptr ? mesh->AddMaterialGroup() : nullptr;
            if (group == nullptr)
                return false;
            group->SetMaterialId(groupMaterialId);
            found = groups.groups.emplace(key, group).first;
        }
        groups.last = found->second;
        groups.lastKey = key;
    }
    groups.last->AddFace(faceNumber);
    return true;
}

namespace {

// The slot of the key in a table whose size is a power of two: where it is,
// or the empty one where it goes.
std::size_t SlotOf(const CsgQvmlNormalMap::Key& key, std::size_t size,
                   const std::vector<CsgQvmlNormalMap::Slot>* table) {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::int64_t c : key)
        h = (h ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
    h ^= h >> 31;
    std::size_t at = static_cast<std::size_t>(h) & (size - 1);
    while ((*table)[at].number != 0 && (*table)[at].key != key)
        at = (at + 1) & (size - 1);
    return at;
}

} // namespace

int GetQvmlNormalNumber(CsgQvmlNormalMap& map, const CqvVect3<double>& normal) {
    const double length = std::sqrt(normal.Dot(normal));
    const CqvVect3<double> n = length > 0.0 ? normal.Divide(length) : normal;
    CsgQvmlNormalMap::Key key{};
    const double components[3] = {n.x, n.y, n.z};
    for (int i = 0; i < 3; ++i) {
        const double c = components[i];
        key[static_cast<std::size_t>(i)] =
            std::isfinite(c) ? static_cast<std::int64_t>(std::floor(c * 1000 + 0.5)) : 0;
    }
    if (2 * (map.normals.size() + 1) > map.table.size()) {
        std::vector<CsgQvmlNormalMap::Slot> grown(std::max<std::size_t>(64, 2 * map.table.size()));
        for (const CsgQvmlNormalMap::Slot& slot : map.table)
            if (slot.number != 0)
                grown[SlotOf(slot.key, grown.size(), &grown)] = slot;
        map.table.swap(grown);
    }
    CsgQvmlNormalMap::Slot& slot = map.table[SlotOf(key, map.table.size(), &map.table)];
    if (slot.number == 0) {
        slot.key = key;
        slot.number = static_cast<int>(map.normals.size()) + 1;
        map.normals.emplace_back(static_cast<double>(key[0]) * 0.001, static_cast<double>(key[1]) * 0.001,
                                 static_cast<double>(key[2]) * 0.001);
    }
    return slot.number;
}

bool CsgMesh::ExportToQvml(const CsgMeshExportOptions& options) {
    CqvmlMesh* element = options.mesh;
    if (element == nullptr)
        return false;
    m_mesh.RebuildUVList();
    StampReset reset(m_mesh);

    CqvCollection<CqvVertex*>& vertices = m_mesh.Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvVertex* v = vertices[i];
        v->stamp = i + 1;
        CqvmlVertex* child = element->AddVertex();
        if (child == nullptr)
            return false;
        child->SetX(v->x);
        child->SetY(v->y);
        child->SetZ(v->z);
    }
    // Only the coordinates of faces mapped at every corner can be named by a
    // face in the file; others would come back unused and go at the next save.
    CqvCollection<CqvUV*>& uvs = m_mesh.UVRecords();
    for (int j = 0; j < uvs.GetCount(); ++j)
        uvs[j]->stamp = 0;
    // A mesh without texture records has no face to look at for them.
    CqvCollection<CqvFace*>& mappedFaces = m_mesh.Faces();
    for (int k = 0; k < mappedFaces.GetCount() && uvs.GetCount() > 0; ++k) {
        CqvHalfEdge* const first = mappedFaces[k]->halfEdge;
        bool mapped = first != nullptr;
        for (CqvHalfEdge* h = first; mapped;) {
            mapped = !h->uvs.empty() && h->GetCurrentUV() != nullptr;
            h = h->previous;
            if (h == nullptr || h == first)
                break;
        }
        for (CqvHalfEdge* h = first; mapped;) {
            h->GetCurrentUV()->stamp = -1;
            h = h->previous;
            if (h == nullptr || h == first)
                break;
        }
    }
    for (int j = 0, number = 0; j < uvs.GetCount(); ++j) {
        CqvUV* uv = uvs[j];
        if (uv->stamp != -1)
            continue;
        uv->stamp = ++number;
        CqvmlTextureCoordinate* child = element->AddTextureCoordinate();
        if (child == nullptr)
            return false;
        child->SetU(uv->u);
        child->SetV(uv->v);
    }

    CsgQvmlNormalMap normals;
    CqvCollection<CqvFace*>& faces = m_mesh.Faces();
    // Each face's normal once: a corner's smooth normal sums those of the
    // faces around its vertex, so each would be computed again per corner.
    std::vector<CqvVect3<double>> faceNormals;
    if (options.writeNormals) {
        faceNormals.reserve(static_cast<std::size_t>(faces.GetCount()));
        for (int k = 0; k < faces.GetCount(); ++k) {
            faces[k]->stamp = k;
            faceNormals.push_back(faces[k]->GetNormal());
        }
    }
    struct Sweep {
        const std::vector<CqvVect3<double>>* normals;
        int faces;
    };
    const auto cachedNormal = [](void* context, const CqvFace* f) {
        auto* sweep = static_cast<Sweep*>(context);
        ++sweep->faces;
        return (*sweep->normals)[static_cast<std::size_t>(f->stamp)];
    };
    // Where the sweep of a corner's smooth normal takes every face around its
    // vertex and crosses no sharp edge, every corner there gets the same
    // normal: its number is found once. 0: not yet; -1: per corner.
    std::vector<int> vertexNormal;
    if (options.writeNormals)
        vertexNormal.assign(static_cast<std::size_t>(vertices.GetCount()), 0);
    CsgVertexFan fan;
    for (int k = 0; k < faces.GetCount(); ++k) {
        CqvFace* face = faces[k];
        CqvmlFace* child = element->AddFace();
        if (child == nullptr)
            return false;
        CqvHalfEdge* const first = face->halfEdge;
        if (first == nullptr)
            continue;
        int corners = 0;
        int mapped = 0;
        CqvHalfEdge* h = first;
        do {
            ++corners;
            // Most corners of a large mesh carry no record at all.
            if (!h->uvs.empty() && h->GetCurrentUV() != nullptr)
                ++mapped;
            child->AddVertex(h->origin->stamp);
            if (options.writeNormals) {
                const auto at = static_cast<std::size_t>(h->origin->stamp - 1);
                int number = vertexNormal[at];
                if (number == 0) {
                    // The vertex's first corner: its edges and faces read once.
                    const int faceCount = fan.Read(*h->origin);
                    if (faceCount < 0)
                        vertexNormal[at] = -1;
                    CqvVect3<double> sum;
                    int swept = 0;
                    if (faceCount < 0 || !fan.Sweep(
                                             h->origin, face,
                                             [&faceNormals](const CqvFace* f) {
                                                 return faceNormals[static_cast<std::size_t>(f->stamp)];
                                             },
                                             sum, swept)) {
                        Sweep sweep{&faceNormals, 0};
                        sum = h->origin->GetSmoothNormal(face, cachedNormal, &sweep);
                        swept = sweep.faces;
                    }
                    number = GetQvmlNormalNumber(normals, sum);
                    if (faceCount >= 0 && swept == faceCount)
                        vertexNormal[at] = number;
                } else if (number < 0) {
                    Sweep sweep{&faceNormals, 0};
                    number =
                        GetQvmlNormalNumber(normals, h->origin->GetSmoothNormal(face, cachedNormal, &sweep));
                }
                child->AddNormal(number);
            }
            h = h->previous;
        } while (h != nullptr && h != first);
        if (mapped == corners) {
            h = first;
            do {
                child->AddTextureCoordinate(h->GetCurrentUV()->stamp);
                h = h->previous;
            } while (h != nullptr && h != first);
        }
    }
    if (options.writeNormals) {
        for (const CqvVect3<double>& n : normals.normals) {
            CqvmlNormal* child = element->AddNormal();
            if (child == nullptr)
                return false;
            child->SetX(n.x);
            child->SetY(n.y);
            child->SetZ(n.z);
        }
    }
    if (options.writeMaterialGroups) {
        CsgQvmlGroupMap groups;
        for (int k = 0; k < faces.GetCount(); ++k) {
            const auto& ids = faces[k]->materialIds;
            for (int i = 0; i < ids.GetCount(); ++i) {
                const int id = ids[i];
                int groupId = id;
                if (options.materialMgr != nullptr) {
                    // An id that is no recorded face group goes out as it is.
                    const int serial = options.materialMgr->GetFaceGroupOwnerSerial(id);
                    if (serial != -1)
                        groupId = GetElementCounter(serial);
                }
                if (!AddFaceToQvmlMaterialGroup(element, k + 1, groupId, id, groups))
                    return false;
            }
            if (ids.GetCount() == 0 && options.defaultMaterialId > 0 &&
                !AddFaceToQvmlMaterialGroup(element, k + 1, options.defaultMaterialId,
                                            options.defaultMaterialId, groups))
                return false;
        }
    }
    return true;
}

bool CsgMesh::ImportFromQvml(CqvmlMesh* element, CqvDatabase* database, int idOffset) {
    if (element == nullptr)
        return false;

    // Every vertex by number, listed in the file's order so that saving the
    // mesh again numbers them as the file did; copies made for refused faces
    // follow. Vertices that no face takes leave the list at the end.
    std::vector<CqvVertex*> vertices;
    const int vertexCount = element->GetVertexCount();
    vertices.reserve(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const CqvmlVertex* source = element->GetVertex(i);
        auto* v = new CqvVertex(source->GetX(), source->GetY(), source->GetZ());
        v->stamp = i + 1;
        vertices.push_back(v);
        m_mesh.AppendVertex(v);
    }
    std::vector<CqvUV*> uvs;
    const int uvCount = element->GetTextureCoordinateCount();
    uvs.reserve(static_cast<std::size_t>(uvCount));
    for (int i = 0; i < uvCount; ++i) {
        const CqvmlTextureCoordinate* source = element->GetTextureCoordinate(i);
        auto* uv = new CqvUV(CqvVect3<double>(source->GetU(), source->GetV(), 1.0));
        uvs.push_back(uv);
        m_mesh.AppendUVRecord(uv);
    }

    const int faceCount = element->GetFaceCount();
    std::vector<CqvFace*> built(static_cast<std::size_t>(faceCount), nullptr);
    CqvTopoMeshCreator creator(&m_mesh);
    CsgKeptVertices kept(m_mesh);
    CqvCollection<CqvVertex*> chain;
    CqvCollection<CqvUV*> faceUVs;
    CqvCollection<CqvVertex*> turnedChain;
    CqvCollection<CqvUV*> turnedUVs;
    CornerNormals normals;
    std::vector<int> numbers;
    std::vector<int> sorted;
    // Whether a face took the vertex of the same place in the vertex list.
    std::vector<char> taken(vertices.size(), 0);

    // A face on p0 ... pn-1 loops from p1; handed over from pn-1 it loops
    // from p0, so the face's own start is the file's first corner.
    auto build = [&](bool withUVs, bool copies) {
        const int n = chain.GetCount();
        const bool turn = !withUVs || faceUVs.GetCount() == n;
        turnedChain.Clear();
        turnedUVs.Clear();
        if (turn) {
            turnedChain.Add(chain[n - 1]);
            for (int i = 0; i + 1 < n; ++i)
                turnedChain.Add(chain[i]);
            if (withUVs) {
                turnedUVs.Add(faceUVs[n - 1]);
                for (int i = 0; i + 1 < n; ++i)
                    turnedUVs.Add(faceUVs[i]);
            }
        }
        const CqvCollection<CqvVertex*>& corners = turn ? turnedChain : chain;
        const CqvCollection<CqvUV*>& records = turn ? turnedUVs : faceUVs;
        // The numbered vertices are listed already; copies are lent.
        if (copies)
            for (int i = 0; i < n; ++i)
                kept.Lend(chain[i]);
        CqvFace* f = withUVs ? creator.AddFaceWithUVs(corners, records) : creator.AddFace(corners);
        if (copies)
            kept.Settle(f != nullptr);
        return f;
    };

    for (int k = 0; k < faceCount; ++k) {
        const CqvmlFace* source = element->GetFace(k);
        const int corners = source->GetVertexCount();
        chain.Clear();
        numbers.clear();
        for (int i = 0; i < corners; ++i) {
            const int number = source->GetVertex(i);
            if (number < 1 || number > vertexCount)
                continue;
            chain.Add(vertices[static_cast<std::size_t>(number - 1)]);
            numbers.push_back(number);
        }
        // A loop that visits a corner twice, or has fewer than three, is no face.
        if (chain.GetCount() < 3 || HasRepeats(numbers, sorted))
            continue;
        const bool withUVs = source->GetTextureCoordinateCount() == corners;
        faceUVs.Clear();
        if (withUVs) {
            for (int i = 0; i < corners; ++i) {
                const int number = source->GetTextureCoordinate(i);
                if (number >= 1 && number <= uvCount)
                    faceUVs.Add(uvs[static_cast<std::size_t>(number - 1)]);
            }
        }
        CqvFace* face = build(withUVs, false);
        if (face != nullptr) {
            for (const int number : numbers)
                taken[static_cast<std::size_t>(number - 1)] = 1;
        } else {
            // Once more on copies of the corners, after every numbered vertex.
            for (int i = 0; i < chain.GetCount(); ++i) {
                auto* copy = new CqvVertex(chain[i]->x, chain[i]->y, chain[i]->z);
                copy->stamp = chain[i]->stamp;
                vertices.push_back(copy);
                chain[i] = copy;
            }
            face = build(withUVs, true);
            // The copies just made, at the end of the list.
            taken.resize(vertices.size(), face != nullptr ? 1 : 0);
        }
        if (face == nullptr)
            continue;
        built[static_cast<std::size_t>(k)] = face;

        if (source->GetNormalCount() == corners && corners > 0) {
            const int firstNumber = source->GetVertex(0);
            CqvHalfEdge* start = face->halfEdge;
            CqvHalfEdge* h = start;
            do {
                if (h->origin->stamp == firstNumber)
                    break;
                h = h->next;
            } while (h != nullptr && h != start);
            if (h != nullptr && h->origin->stamp == firstNumber)
                normals.Record(h, *source, corners);
        }
    }

    for (int s = 0; s < element->GetSharpEdgeCount(); ++s) {
        const CqvmlSharpEdge* source = element->GetSharpEdge(s);
        for (int i = 1; i < source->GetVertexCount(); ++i) {
            const int a = source->GetVertex(i - 1);
            const int b = source->GetVertex(i);
            if (a < 1 || a > vertexCount || b < 1 || b > vertexCount || a == b)
                continue;
            if (CqvEdge* e = FindEdgeBetween(vertices[static_cast<std::size_t>(a - 1)],
                                             vertices[static_cast<std::size_t>(b - 1)]))
                e->sharp = true;
        }
    }

    auto applyToFaces = [&](const CqvmlMaterialGroup* group, int id) {
        for (int i = 0; i < group->GetFaceCount(); ++i) {
            const int number = group->GetFace(i);
            if (number >= 1 && number <= faceCount && built[static_cast<std::size_t>(number - 1)] != nullptr)
                built[static_cast<std::size_t>(number - 1)]->AddMaterialId(id);
        }
    };
    CsgMaterialMgr* manager = database != nullptr ? database->GetMaterialMgr() : nullptr;
    if (manager != nullptr) {
        const std::map<int, int> loaded = manager->GetLoadedIds();
        for (int g = 0; g < element->GetMaterialGroupCount(); ++g) {
            const CqvmlMaterialGroup* group = element->GetMaterialGroup(g);
            const auto found = loaded.find(group->GetMaterialId());
            if (found == loaded.end())
                continue;
            CsgMaterial* material = MaterialOf(database, found->second);
            if (material == nullptr)
                material = MaterialOf(database, AsEntityKind(EntityIdOf(idOffset, group->GetMaterialId())));
            if (material == nullptr)
                continue;
            applyToFaces(group, manager->NewFaceGroupForMaterial(material));
        }
    } else {
        for (int g = 0; g < element->GetMaterialGroupCount(); ++g) {
            const CqvmlMaterialGroup* group = element->GetMaterialGroup(g);
            std::int32_t id = EntityIdOf(idOffset, group->GetMaterialId());
            if (MaterialOf(database, id) == nullptr)
                id = AsEntityKind(id);
            applyToFaces(group, id);
        }
    }

    // Vertices that no face took are not part of the mesh.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (taken[i] != 0)
            continue;
        if (m_mesh.IsListed(vertices[i]))
            m_mesh.DetachVertex(vertices[i]);
        delete vertices[i];
    }
    m_mesh.ResetStamps();
    SetGeometryChanged();
    return true;
}
