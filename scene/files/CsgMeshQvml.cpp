// The mesh object's geometry to and from the project file's mesh element.
#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/geometry/CqvmlSharpEdge.h"
#include "qvml/xml/CxmlFormatter.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/files/CsgMeshQvmlStream.h"
#include "scene/objects/CsgKeptVertices.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgNormalNumbers.h"
#include "scene/objects/CsgVertexFan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Leaves every stamp as CqvTopoMesh::ResetStamps does, whichever way the
// export ends. The export sets only the texture records' stamps; the
// vertices' and faces' are cleared as the passes read them, and a stamp is
// stored only where it is not 0 already: the entities of a large mesh are
// not made dirty, to be written back to memory, just to hold the 0 they held.
class StampReset {
public:
    explicit StampReset(CqvTopoMesh& mesh) : m_mesh(mesh) {}
    ~StampReset() {
        CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
        for (int i = m_verticesCleared; i < vertices.GetCount(); ++i)
            Clear(vertices[i]->stamp);
        CqvEntityList<CqvFace>& faces = m_mesh.Faces();
        if (m_facesCleared != faces.GetCount())
            for (int i = 0; i < faces.GetCount(); ++i)
                Clear(faces[i]->stamp);
        CqvEntityList<CqvEdge>& edges = m_mesh.Edges();
        for (int i = 0; i < edges.GetCount(); ++i)
            Clear(edges[i]->stamp);
        CqvEntityList<CqvUV>& uvs = m_mesh.UVRecords();
        for (int i = 0; i < uvs.GetCount(); ++i)
            uvs[i]->stamp = 0;
        m_mesh.stamp = 0;
    }
    StampReset(const StampReset&) = delete;
    StampReset& operator=(const StampReset&) = delete;

    static void Clear(std::int32_t& stamp) {
        if (stamp != 0)
            stamp = 0;
    }
    // The listed vertices before index, in order, are cleared.
    void VerticesClearedTo(int index) { m_verticesCleared = index; }
    // One more listed face (each once) is cleared.
    void FaceCleared() { ++m_facesCleared; }

private:
    CqvTopoMesh& m_mesh;
    int m_verticesCleared = 0;
    int m_facesCleared = 0;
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

namespace {

// The rounded components of the normal's direction, in thousandths.
CsgNormalNumbers::Key NormalKeyOf(const CqvVect3<double>& normal) {
    const double length = std::sqrt(normal.Dot(normal));
    const CqvVect3<double> n = length > 0.0 ? normal.Divide(length) : normal;
    CsgNormalNumbers::Key key{};
    const double components[3] = {n.x, n.y, n.z};
    for (int i = 0; i < 3; ++i) {
        const double t = components[i] * 1000 + 0.5;
        std::int64_t rounded = 0;
        if (std::fabs(t) < 0x1p62) {
            // std::floor without the library call, made once per corner:
            // truncation, one less where that went up.
            rounded = static_cast<std::int64_t>(t);
            if (static_cast<double>(rounded) > t)
                --rounded;
        } else if (std::isfinite(t)) {
            rounded = static_cast<std::int64_t>(std::floor(t));
        }
        key[static_cast<std::size_t>(i)] = rounded;
    }
    return key;
}

} // namespace

int GetQvmlNormalNumber(CsgQvmlNormalMap& map, const CqvVect3<double>& normal) {
    return map.NumberOf(NormalKeyOf(normal));
}

namespace {

// The export's children as elements of the mesh element.
class ElementSink {
public:
    explicit ElementSink(CqvmlMesh& mesh) : m_mesh(mesh) {}

    bool Vertex(const CqvVertex& v) {
        CqvmlVertex* child = m_mesh.AddVertex();
        if (child == nullptr)
            return false;
        child->SetX(v.x);
        child->SetY(v.y);
        child->SetZ(v.z);
        return true;
    }
    bool TextureCoordinate(const CqvUV& uv) {
        CqvmlTextureCoordinate* child = m_mesh.AddTextureCoordinate();
        if (child == nullptr)
            return false;
        child->SetU(uv.u);
        child->SetV(uv.v);
        return true;
    }
    bool Face(const int* vertices, std::size_t vertexCount, const int* normals, std::size_t normalCount,
              const std::vector<int>& uvs) {
        CqvmlFace* child = m_mesh.AddFace();
        if (child == nullptr)
            return false;
        for (std::size_t i = 0; i < vertexCount; ++i)
            child->AddVertex(vertices[i]);
        for (std::size_t i = 0; i < normalCount; ++i)
            child->AddNormal(normals[i]);
        for (const int number : uvs)
            child->AddTextureCoordinate(number);
        return true;
    }
    bool Normal(const CqvVect3<double>& n) {
        CqvmlNormal* child = m_mesh.AddNormal();
        if (child == nullptr)
            return false;
        child->SetX(n.x);
        child->SetY(n.y);
        child->SetZ(n.z);
        return true;
    }
    bool MaterialGroup(int materialId, const std::vector<int>& faces) {
        CqvmlMaterialGroup* child = m_mesh.AddMaterialGroup();
        if (child == nullptr)
            return false;
        child->SetMaterialId(materialId);
        for (const int number : faces)
            child->AddFace(number);
        return true;
    }
    bool SharpEdge(int a, int b) {
        CqvmlSharpEdge* child = m_mesh.AddSharpEdge();
        if (child == nullptr)
            return false;
        child->AddVertex(a);
        child->AddVertex(b);
        return true;
    }

private:
    CqvmlMesh& m_mesh;
};

// The same children written straight into the document's output.
class StreamSink {
public:
    explicit StreamSink(CxmlFormatter& formatter) : m_formatter(formatter) {}

    bool Vertex(const CqvVertex& v) {
        CqvmlVertex::WriteValues(m_formatter, m_vertexLayout, v.x, v.y, v.z);
        return true;
    }
    bool TextureCoordinate(const CqvUV& uv) {
        CqvmlTextureCoordinate::WriteValues(m_formatter, uv.u, uv.v);
        return true;
    }
    bool Face(const int* vertices, std::size_t vertexCount, const int* normals, std::size_t normalCount,
              const std::vector<int>& uvs) {
        CqvmlFace::WriteValues(m_formatter, m_faceLayouts, vertices, vertexCount, normals, normalCount,
                               uvs.data(), uvs.size());
        return true;
    }
    bool Normal(const CqvVect3<double>& n) {
        CqvmlNormal::WriteValues(m_formatter, n.x, n.y, n.z);
        return true;
    }
    bool MaterialGroup(int materialId, const std::vector<int>& faces) {
        CqvmlMaterialGroup::WriteValues(m_formatter, materialId, faces.data(), faces.size());
        return true;
    }
    bool SharpEdge(int a, int b) {
        const int chain[2] = {a, b};
        CqvmlSharpEdge::WriteValues(m_formatter, chain, 2);
        return true;
    }

private:
    CxmlFormatter& m_formatter;
    // The elements' fixed text, laid out once for the mesh.
    CxmlFlatLayout m_vertexLayout = CqvmlVertex::Layout();
    CqvmlFace::Layouts m_faceLayouts;
};

// The material groups of an export in the order they were first met, each
// with its faces. Faces without material join the default material's group
// by its id, as faces that name that id do; a group keeps the material id
// of the face that made it.
class MaterialGroups {
public:
    explicit MaterialGroups(const CsgMeshExportOptions& options) : m_options(options) {}

    void AddFace(const CqvFace& face, int number) {
        const auto& ids = face.materialIds;
        for (int i = 0; i < ids.GetCount(); ++i)
            Add(ids[i], number, false);
        if (ids.GetCount() == 0)
            AddFaceWithout(number);
    }
    // A face that carries no material.
    void AddFaceWithout(int number) {
        if (m_options.defaultMaterialId > 0)
            Add(m_options.defaultMaterialId, number, true);
    }
    template <class Sink> bool Write(Sink& sink) const {
        for (const Group& group : m_groups)
            if (!sink.MaterialGroup(group.materialId, group.faces))
                return false;
        return true;
    }

private:
    struct Group {
        int materialId;
        std::vector<int> faces;
    };
    // The group of the key is found once for a run of faces.
    void Add(int key, int number, bool byDefault) {
        if (m_last < 0 || m_lastKey != key) {
            auto found = m_index.find(key);
            if (found == m_index.end()) {
                found = m_index.emplace(key, static_cast<int>(m_groups.size())).first;
                m_groups.push_back({byDefault ? key : GroupMaterialId(key), {}});
            }
            m_last = found->second;
            m_lastKey = key;
        }
        m_groups[static_cast<std::size_t>(m_last)].faces.push_back(number);
    }
    int GroupMaterialId(int id) const {
        if (m_options.materialMgr != nullptr) {
            // An id that is no recorded face group goes out as it is.
            const int serial = m_options.materialMgr->GetFaceGroupOwnerSerial(id);
            if (serial != -1)
                return GetElementCounter(serial);
        }
        return id;
    }

    const CsgMeshExportOptions& m_options;
    std::vector<Group> m_groups;
    std::map<int, int> m_index;
    int m_lastKey = 0;
    int m_last = -1;
};

// Storage of an export's table whose items are set before they are read:
// it is not filled first.
template <class T> class UnfilledTable {
public:
    static_assert(std::is_trivially_default_constructible_v<T>);
    UnfilledTable() = default;
    UnfilledTable(UnfilledTable&& other) noexcept
        : m_items(std::move(other.m_items)), m_capacity(std::exchange(other.m_capacity, 0)) {}
    UnfilledTable& operator=(UnfilledTable&& other) noexcept {
        m_items = std::move(other.m_items);
        m_capacity = std::exchange(other.m_capacity, 0);
        return *this;
    }
    T* Hold(std::size_t count) {
        if (count > m_capacity) {
            m_items.reset();
            m_items = std::make_unique_for_overwrite<T[]>(count);
            m_capacity = count;
        }
        return m_items.get();
    }
    // Room for count items; of those held, the first kept stay as they are.
    T* Grow(std::size_t count, std::size_t kept) {
        if (count > m_capacity) {
            auto items = std::make_unique_for_overwrite<T[]>(count);
            std::copy(m_items.get(), m_items.get() + std::min(kept, m_capacity), items.get());
            m_items = std::move(items);
            m_capacity = count;
        }
        return m_items.get();
    }
    std::size_t Capacity() const { return m_capacity; }
    std::size_t Bytes() const { return m_capacity * sizeof(T); }

private:
    std::unique_ptr<T[]> m_items;
    std::size_t m_capacity = 0;
};

struct FaceNormal {
    double x, y, z;
};
struct FaceCorners {
    std::uint32_t begin;
    std::uint32_t count;
};
// Where a vertex's first corner is, and the rounded sum found there.
struct SweptNormal {
    int firstFace;
    std::int32_t key[3];
};

template <class T> std::size_t CapacityBytes(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

// The tables an export works in: about 55 bytes a face. They are kept with
// their memory for the thread's next export, up to kKeptBytes, as the heap
// keeps freed memory: saving a large mesh again would otherwise fault in
// and clear that many fresh pages each time.
struct ExportTables {
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    UnfilledTable<FaceNormal> faceNormals;
    UnfilledTable<FaceCorners> faceCorners;
    std::vector<unsigned char> faceState;
    UnfilledTable<int> cornerNumbers;
    std::vector<int> vertexNormalNumbers;
    UnfilledTable<SweptNormal> swept;

    std::size_t Bytes() const {
        return faceNormals.Bytes() + faceCorners.Bytes() + swept.Bytes() + cornerNumbers.Bytes() +
               CapacityBytes(faceState) + CapacityBytes(vertexNormalNumbers);
    }
};

// The thread's kept tables, taken for one export and handed back after it
// (an export started inside another finds none and makes its own).
class KeptExportTables {
public:
    KeptExportTables() : m_tables(std::exchange(Kept(), ExportTables{})) {}
    ~KeptExportTables() {
        if (m_tables.Bytes() <= ExportTables::kKeptBytes)
            Kept() = std::move(m_tables);
    }
    KeptExportTables(const KeptExportTables&) = delete;
    KeptExportTables& operator=(const KeptExportTables&) = delete;
    ExportTables& Get() { return m_tables; }

private:
    static ExportTables& Kept() {
        thread_local ExportTables kept;
        return kept;
    }
    ExportTables m_tables;
};

// The listed faces, read once before the pass over the vertices: each face's
// normal (a corner's smooth normal sums those of the faces around its
// vertex, so each would be computed again per corner), and its corners'
// vertex numbers, so that the faces are written without a second walk of
// the mesh.
class FaceTable {
public:
    FaceTable(CqvEntityList<CqvFace>& faces, CqvEntityList<CqvVertex>& vertices, ExportTables& tables,
              StampReset& stamps)
        : m_faces(faces), m_vertices(vertices), m_state(tables.faceState), m_tables(tables),
          m_stamps(stamps) {}

    void Start(bool normals) {
        // No half-edge holds a texture record while the store has none.
        m_anyUVs = decltype(CqvHalfEdge::uvs)::AnyHeld();
        const auto count = static_cast<std::size_t>(m_faces.GetCount());
        if (normals)
            m_normals = m_tables.faceNormals.Hold(count);
        m_corners = m_tables.faceCorners.Hold(count);
        m_state.assign(count, 0);
        m_numbers = m_tables.cornerNumbers.Hold(3 * count + kFewCorners);
        m_numbersUsed = 0;
        m_numbersHeld = m_tables.cornerNumbers.Capacity();
    }
    // Reads each listed face once, in the list's order: its normal when
    // asked for, and its corners.
    void ReadFaces() {
        for (int k = 0; k < m_faces.GetCount(); ++k) {
            CqvFace* f = m_faces[k];
            if (f->meshSlot == k)
                Read(f, static_cast<std::size_t>(k));
        }
    }
    // The face's position in the mesh's list, or -1 when it is not listed.
    int SlotOf(const CqvFace* f) const {
        const int slot = f->meshSlot;
        return slot >= 0 && slot < m_faces.GetCount() && m_faces[slot] == f ? slot : -1;
    }
    // The same for the face a link of that index leads to, compared by index.
    int SlotOf(const CqvFace* f, std::uint32_t index) const {
        const int slot = f->meshSlot;
        return slot >= 0 && slot < m_faces.GetCount() && m_faces[slot].Index() == index ? slot : -1;
    }
    // Whether a half-edge may hold a texture record.
    bool AnyUVs() const { return m_anyUVs; }
    CqvVect3<double> NormalOf(const CqvFace* f) { return NormalOf(f, SlotOf(f)); }
    // The same for the face at slot as SlotOf gives it.
    CqvVect3<double> NormalOf(const CqvFace* f, int slot) {
        if (slot < 0)
            return f->GetNormal();
        const auto at = static_cast<std::size_t>(slot);
        if ((m_state[at] & kNormal) == 0)
            SetNormal(at, f);
        const FaceNormal& n = m_normals[at];
        return CqvVect3<double>(n.x, n.y, n.z);
    }
    // The normal of the listed face at slot, once it is set.
    CqvVect3<double> KnownNormal(int slot) const {
        const FaceNormal& n = m_normals[static_cast<std::size_t>(slot)];
        return CqvVect3<double>(n.x, n.y, n.z);
    }
    // GetSmoothNormal's sweep over these normals; swept counts its faces.
    CqvVect3<double> Smooth(const CqvVertex& v, const CqvFace* face, int& swept) {
        Sweep sweep{this, 0};
        const CqvVect3<double> sum = v.GetSmoothNormal(
            face,
            [](void* context, const CqvFace* f) {
                auto* s = static_cast<Sweep*>(context);
                ++s->faces;
                return s->table->NormalOf(f);
            },
            &sweep);
        swept = sweep.faces;
        return sum;
    }
    // Whether the face at slot, visited, is known to carry no material.
    bool HasNoMaterial(int slot) const {
        const unsigned char state = m_state[static_cast<std::size_t>(slot)];
        return (state & kVisited) != 0 && (state & kMaterials) == 0;
    }
    // The vertex numbers of the face's corners as the face's loop lists
    // them, when they were recorded: a face whose corners all start at
    // listed vertices and carry no texture record.
    bool CornersOf(int slot, const int*& numbers, int& count) const {
        const auto at = static_cast<std::size_t>(slot);
        if ((m_state[at] & kRecorded) == 0)
            return false;
        const FaceCorners& c = m_corners[at];
        numbers = m_numbers + c.begin;
        count = static_cast<int>(c.count);
        return true;
    }

private:
    enum : unsigned char { kVisited = 1, kNormal = 2, kMaterials = 4, kRecorded = 8 };
    // Room for the corners of a face is made for this many at a time.
    static constexpr std::size_t kFewCorners = 64;
    void Read(CqvFace* f, std::size_t at) {
        StampReset::Clear(f->stamp);
        m_stamps.FaceCleared();
        m_state[at] |= kVisited | (f->materialIds.GetCount() > 0 ? kMaterials : 0);
        const bool normal = m_normals != nullptr;
        if (!Record(f, at, normal) && normal)
            SetNormal(at, f);
    }
    struct Sweep {
        FaceTable* table;
        int faces;
    };
    void SetNormal(std::size_t at, const CqvFace* f) {
        const CqvVect3<double> n = f->GetNormal();
        m_normals[at] = {n.x, n.y, n.z};
        m_state[at] |= kNormal;
    }
    // Records the face's corners, and its normal when asked for, summed in
    // the same walk as CqvFace::GetNormal sums it, term by term in its
    // order; false (and nothing recorded) for a face whose corners are not
    // all listed vertices without texture records.
    bool Record(const CqvFace* f, std::size_t at, bool normal) {
        const std::uint32_t firstIndex = f->halfEdge.Index();
        const std::size_t begin = m_numbersUsed;
        if (firstIndex == 0 || begin >= UINT32_MAX / 2)
            return false;
        const int listed = m_vertices.GetCount();
        const std::uintptr_t halfEdges = CqvEntitySpace<CqvHalfEdge>::base;
        const std::uintptr_t vertexRange = CqvEntitySpace<CqvVertex>::base;
        // The corners' numbers go straight to the table, with room made for
        // kFewCorners at a time.
        int* out = m_numbers + begin;
        int* end = m_numbers + m_numbersHeld;
        CqvVect3<double> n(0.0);
        const CqvHalfEdge* h = CqvEntitySpace<CqvHalfEdge>::AtNonZero(firstIndex, halfEdges);
        std::uint32_t vertex = h->origin.Index();
        if (vertex == 0)
            return false;
        const CqvVertex* v = CqvEntitySpace<CqvVertex>::AtNonZero(vertex, vertexRange);
        for (;;) {
            const int slot = v->meshSlot;
            if (slot < 0 || slot >= listed || m_vertices[slot].Index() != vertex ||
                (m_anyUVs && !h->uvs.empty()))
                return false;
            if (out == end && !MakeRoom(out, end))
                return false;
            *out++ = slot + 1;
            const std::uint32_t previous = h->previous.Index();
            if (previous == 0)
                break;
            // The corner before is the next one's vertex.
            h = CqvEntitySpace<CqvHalfEdge>::AtNonZero(previous, halfEdges);
            vertex = h->origin.Index();
            if (vertex == 0)
                return false;
            const CqvVertex* const q = CqvEntitySpace<CqvVertex>::AtNonZero(vertex, vertexRange);
            if (normal)
                CqvFace::AddNormalTerm(n, *v, *q);
            v = q;
            if (previous == firstIndex)
                break;
        }
        m_numbersUsed = static_cast<std::size_t>(out - m_numbers);
        m_corners[at] = {static_cast<std::uint32_t>(begin),
                         static_cast<std::uint32_t>(m_numbersUsed - begin)};
        m_state[at] |= kRecorded;
        if (normal) {
            n = CqvFace::UnitNormal(n);
            m_normals[at] = {n.x, n.y, n.z};
            m_state[at] |= kNormal;
        }
        return true;
    }
    // kFewCorners more places at out; false past what the table can number.
    bool MakeRoom(int*& out, int*& end) {
        const auto used = static_cast<std::size_t>(out - m_numbers);
        if (used + kFewCorners >= UINT32_MAX / 2)
            return false;
        m_numbers = m_tables.cornerNumbers.Grow(std::max(2 * m_numbersHeld, used + kFewCorners), used);
        m_numbersHeld = m_tables.cornerNumbers.Capacity();
        out = m_numbers + used;
        end = m_numbers + m_numbersHeld;
        return true;
    }

    CqvEntityList<CqvFace>& m_faces;
    CqvEntityList<CqvVertex>& m_vertices;
    // Set where the face's state says so.
    FaceNormal* m_normals = nullptr;
    FaceCorners* m_corners = nullptr;
    std::vector<unsigned char>& m_state;
    // The corners' vertex numbers, face after face; m_numbersUsed of
    // m_numbersHeld places are set.
    int* m_numbers = nullptr;
    std::size_t m_numbersUsed = 0;
    std::size_t m_numbersHeld = 0;
    ExportTables& m_tables;
    StampReset& m_stamps;
    bool m_anyUVs = true;
};

// The smooth normal of a vertex's corners. Where the sweep from a corner
// takes every face around the vertex and crosses no sharp edge, every
// corner there gets the same normal, that of the vertex's first corner in
// the file: its number is found once. The numbers are kept apart from the
// rest, close together for the faces' pass, which reads many.
struct VertexNormals {
    // Above 0 the number given; else one of these. kSwept: the rounded sum
    // from the first corner is known, in the face at firstFace (swept is
    // set only there).
    enum : int { kPerCornerFan = 0, kPerCorner = -1, kSwept = -2 };
    using Swept = SweptNormal;
    std::vector<int>& number;
    Swept* swept = nullptr;
};

// The sum at a corner as a first corner finds it; full tells that the
// sweep took every face around the vertex, crossing no sharp edge.
// known: every face of the fan is listed, and its normal in the table.
CqvVect3<double> SweepFromCorner(CsgVertexFan& fan, FaceTable& table, const CqvVertex& v, const CqvFace* face,
                                 int faceCount, bool& full, bool known = false) {
    CqvVect3<double> sum;
    int swept = 0;
    const auto normal = [&table, known](const CqvFace* f, int slot) {
        return known && slot >= 0 ? table.KnownNormal(slot) : table.NormalOf(f, slot);
    };
    if (faceCount < 0 || !fan.Sweep(&v, face, normal, sum, swept))
        sum = table.Smooth(v, face, swept);
    full = faceCount >= 0 && swept == faceCount;
    return sum;
}

// The sharp edges whose sharpness the faces' normals do not carry: a border
// edge, or one whose two faces have the same normal numbers at both its
// ends (coplanar faces). A reader makes only edges sharp whose faces' corner
// normals differ; these go out as "SE" pairs after the material groups.
class SharpEdgesLeft {
public:
    template <class NumberOf> void Start(CqvTopoMesh& mesh, const NumberOf& numberOf) {
        CqvEntityList<CqvEdge>& edges = mesh.Edges();
        for (int i = 0; i < edges.GetCount(); ++i) {
            CqvEdge* e = edges[i];
            CqvVertex *a = nullptr, *b = nullptr;
            if (!e->sharp || e->halfEdge == nullptr)
                continue;
            e->GetVertices(a, b);
            if (a == nullptr || b == nullptr)
                continue;
            const int na = numberOf(*a), nb = numberOf(*b);
            if (na != nb && m_edges.emplace(Key(na, nb), Sides{}).second)
                m_order.push_back({std::min(na, nb), std::max(na, nb)});
        }
    }
    void Face(const int* vertices, std::size_t count, const int* normals, std::size_t normalCount) {
        if (m_edges.empty())
            return;
        const bool given = normals != nullptr && normalCount == count;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t j = (i + 1) % count;
            const int a = vertices[i], b = vertices[j];
            const auto it = m_edges.find(Key(a, b));
            if (it == m_edges.end())
                continue;
            Sides& sides = it->second;
            // The normal numbers at the edge's lower and higher vertex.
            const int low = given ? (a < b ? normals[i] : normals[j]) : 0;
            const int high = given ? (a < b ? normals[j] : normals[i]) : 0;
            if (sides.faces == 0) {
                sides.low = low;
                sides.high = high;
                sides.given = given;
            } else if (sides.faces == 1) {
                sides.carried = sides.given && given && (sides.low != low || sides.high != high);
            }
            ++sides.faces;
        }
    }
    template <class Sink> bool Write(Sink& sink) const {
        for (const auto& [a, b] : m_order) {
            const Sides& sides = m_edges.at(Key(a, b));
            if (!(sides.faces == 2 && sides.carried) && !sink.SharpEdge(a, b))
                return false;
        }
        return true;
    }

private:
    struct Sides {
        int faces = 0;
        int low = 0, high = 0;
        bool given = false;
        bool carried = false;
    };
    static std::uint64_t Key(int a, int b) {
        return (std::uint64_t{static_cast<std::uint32_t>(std::min(a, b))} << 32) |
               static_cast<std::uint32_t>(std::max(a, b));
    }
    std::unordered_map<std::uint64_t, Sides> m_edges;
    std::vector<std::pair<int, int>> m_order;
};

// The mesh element's children, in the file's order: vertices, texture
// coordinates, faces, normals, material groups, sharp edges that the
// normals do not carry.
template <class Sink> bool ExportMesh(CqvTopoMesh& mesh, const CsgMeshExportOptions& options, Sink& sink) {
    StampReset reset(mesh);
    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    KeptExportTables kept;
    ExportTables& tables = kept.Get();
    FaceTable table(faces, vertices, tables, reset);
    table.Start(options.writeNormals);
    table.ReadFaces();
    VertexNormals vertexNormals{tables.vertexNormalNumbers};
    if (options.writeNormals) {
        vertexNormals.number.assign(static_cast<std::size_t>(vertices.GetCount()),
                                    VertexNormals::kPerCornerFan);
        vertexNormals.swept = tables.swept.Hold(static_cast<std::size_t>(vertices.GetCount()));
    } else {
        vertexNormals.number.clear();
    }
    CsgVertexFan fan;
    // One pass over the vertices: each is written, and the faces around it
    // are read while its half-edges are at hand, for its normal, for texture
    // records and for the corners of the faces.
    bool recorded = mesh.UVRecords().GetCount() > 0;
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvVertex* v = vertices[i];
        StampReset::Clear(v->stamp);
        reset.VerticesClearedTo(i + 1);
        if (!sink.Vertex(*v))
            return false;
        // The face of the vertex's first corner: the first listed face
        // around it. An unlisted one leaves the vertex to the face pass. The
        // fan is read in the same walk.
        const CqvFace* first = nullptr;
        int firstSlot = -1;
        bool listed = true;
        const int faceCount = fan.Read(*v, [&](const CqvHalfEdge* h, CqvFace* f) {
            // A corner without records has no current one.
            recorded = recorded || (table.AnyUVs() && !h->uvs.empty() && h->GetCurrentUV() != nullptr);
            if (f == nullptr)
                return -1;
            const int slot = table.SlotOf(f, h->face.Index());
            listed = listed && slot >= 0;
            if (slot < 0)
                return -1;
            if (firstSlot < 0 || slot < firstSlot) {
                first = f;
                firstSlot = slot;
            }
            return slot;
        });
        if (!options.writeNormals || first == nullptr || !listed)
            continue;
        const auto at = static_cast<std::size_t>(i);
        if (faceCount < 0) {
            vertexNormals.number[at] = VertexNormals::kPerCorner;
            continue;
        }
        bool full = false;
        // Every face around was listed and read above, normal and all.
        const CqvVect3<double> sum = SweepFromCorner(fan, table, *v, first, faceCount, full, true);
        if (!full)
            continue;
        const CsgNormalNumbers::Key key = NormalKeyOf(sum);
        // A unit direction's thousandths fit; anything else is left to the
        // faces' pass.
        const auto fits = [](std::int64_t c) { return c >= INT32_MIN && c <= INT32_MAX; };
        if (fits(key[0]) && fits(key[1]) && fits(key[2])) {
            vertexNormals.number[at] = VertexNormals::kSwept;
            VertexNormals::Swept& swept = vertexNormals.swept[at];
            swept.firstFace = firstSlot;
            for (int c = 0; c < 3; ++c)
                swept.key[c] = static_cast<std::int32_t>(key[static_cast<std::size_t>(c)]);
        }
    }
    // The record list is made afresh only where a half-edge holds a record
    // or a list was kept: else it would stay empty.
    if (recorded)
        mesh.RebuildUVList();

    // Only the coordinates of faces mapped at every corner can be named by a
    // face in the file; others would come back unused and go at the next save.
    CqvEntityList<CqvUV>& uvs = mesh.UVRecords();
    for (int j = 0; j < uvs.GetCount(); ++j)
        uvs[j]->stamp = 0;
    // A mesh without texture records has no face to look at for them.
    for (int k = 0; k < faces.GetCount() && uvs.GetCount() > 0; ++k) {
        CqvHalfEdge* const first = faces[k]->halfEdge;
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
        if (!sink.TextureCoordinate(*uv))
            return false;
    }

    CsgQvmlNormalMap normals;
    // The number of the normal at the corner of the vertex numbered so in
    // the face at k; the vertex itself is read only where its fan is.
    const auto cornerNormal = [&](int vertexNumber, const auto& vertexOf, const CqvFace* face, int k) {
        const auto at = static_cast<std::size_t>(vertexNumber - 1);
        int& known = vertexNormals.number[at];
        int number = known;
        if (number > 0)
            return number;
        if (number == VertexNormals::kSwept && vertexNormals.swept[at].firstFace == k) {
            const VertexNormals::Swept& swept = vertexNormals.swept[at];
            number = normals.NumberOf({swept.key[0], swept.key[1], swept.key[2]});
            known = number;
            return number;
        }
        const CqvVertex& v = vertexOf();
        if (number == VertexNormals::kPerCornerFan || number == VertexNormals::kSwept) {
            // As a first corner: the fan read again from this face.
            bool full = false;
            const int faceCount = fan.Read(v, [&table](const CqvHalfEdge*, const CqvFace* f) {
                return f != nullptr ? table.SlotOf(f) : -1;
            });
            number = GetQvmlNormalNumber(normals, SweepFromCorner(fan, table, v, face, faceCount, full));
            if (full)
                known = number;
        } else if (number == VertexNormals::kPerCorner) {
            int swept = 0;
            number = GetQvmlNormalNumber(normals, table.Smooth(v, face, swept));
        }
        return number;
    };
    // A vertex's number in the file is its place in the list; one that is
    // not listed goes out with the stamp it came with.
    const auto numberOf = [&vertices](const CqvVertex& v) {
        const int slot = v.meshSlot;
        return slot >= 0 && slot < vertices.GetCount() && vertices[slot] == &v ? slot + 1 : v.stamp;
    };
    MaterialGroups groups(options);
    // Without normals no sharp edge is kept (an export that wants none).
    SharpEdgesLeft sharpLeft;
    if (options.writeNormals)
        sharpLeft.Start(mesh, numberOf);
    std::vector<int> cornerVertices;
    std::vector<int> cornerNormals;
    std::vector<int> cornerUVs;
    for (int k = 0; k < faces.GetCount(); ++k) {
        CqvFace* face = faces[k];
        cornerVertices.clear();
        cornerNormals.clear();
        cornerUVs.clear();
        const int* numbers = nullptr;
        int count = 0;
        // The normals' numbers, in cornerNormals or, for a face of a few
        // corners, here.
        int fewNormals[8];
        const int* normalNumbers = nullptr;
        std::size_t normalCount = 0;
        if (!recorded && table.CornersOf(k, numbers, count)) {
            // No corner carries a texture record: the face is written from
            // what the pass over the vertices recorded.
            if (options.writeNormals) {
                int* out = fewNormals;
                if (count > static_cast<int>(std::size(fewNormals))) {
                    cornerNormals.resize(static_cast<std::size_t>(count));
                    out = cornerNormals.data();
                }
                for (int i = 0; i < count; ++i) {
                    const int number = numbers[i];
                    out[i] = cornerNormal(
                        number, [&]() -> const CqvVertex& { return *vertices[number - 1]; }, face, k);
                }
                normalNumbers = out;
                normalCount = static_cast<std::size_t>(count);
            }
        } else {
            CqvHalfEdge* const first = face->halfEdge;
            int mapped = 0;
            for (CqvHalfEdge* h = first; h != nullptr;) {
                // Most corners of a large mesh carry no record at all.
                if (!h->uvs.empty() && h->GetCurrentUV() != nullptr)
                    ++mapped;
                const CqvVertex& v = *h->origin;
                const int number = numberOf(v);
                cornerVertices.push_back(number);
                if (options.writeNormals)
                    cornerNormals.push_back(cornerNormal(
                        number, [&v]() -> const CqvVertex& { return v; }, face, k));
                h = h->previous;
                if (h == first)
                    break;
            }
            if (first != nullptr && mapped == static_cast<int>(cornerVertices.size())) {
                CqvHalfEdge* h = first;
                do {
                    cornerUVs.push_back(h->GetCurrentUV()->stamp);
                    h = h->previous;
                } while (h != nullptr && h != first);
            }
        }
        if (numbers == nullptr) {
            numbers = cornerVertices.data();
            count = static_cast<int>(cornerVertices.size());
            normalNumbers = cornerNormals.data();
            normalCount = cornerNormals.size();
        }
        if (!sink.Face(numbers, static_cast<std::size_t>(count), normalNumbers, normalCount, cornerUVs))
            return false;
        sharpLeft.Face(numbers, static_cast<std::size_t>(count), normalNumbers, normalCount);
        if (options.writeMaterialGroups) {
            // The face itself is read again only for its materials.
            if (table.HasNoMaterial(k))
                groups.AddFaceWithout(k + 1);
            else
                groups.AddFace(*face, k + 1);
        }
    }
    if (options.writeNormals)
        for (const CqvVect3<double>& n : normals.normals)
            if (!sink.Normal(n))
                return false;
    return groups.Write(sink) && sharpLeft.Write(sink);
}

// The mesh element's children made from the mesh while the document is
// written.
class StreamedMesh : public CxmlStreamedChildren {
public:
    StreamedMesh(CqvTopoMesh& mesh, const CsgMeshExportOptions& options) : m_mesh(mesh), m_options(options) {
        m_options.mesh = nullptr;
    }
    bool HasChildren() const override {
        // Texture coordinates, normals and groups come with faces.
        return m_mesh.Vertices().GetCount() > 0 || m_mesh.Faces().GetCount() > 0;
    }
    bool Write(CxmlFormatter& formatter) override {
        StreamSink sink(formatter);
        return ExportMesh(m_mesh, m_options, sink);
    }

private:
    CqvTopoMesh& m_mesh;
    CsgMeshExportOptions m_options;
};

} // namespace

bool CsgMesh::ExportToQvml(const CsgMeshExportOptions& options) {
    if (options.mesh == nullptr)
        return false;
    ElementSink sink(*options.mesh);
    return ExportMesh(m_mesh, options, sink);
}

bool CsgStreamMeshToQvml(CsgMesh& mesh, const CsgMeshExportOptions& options) {
    if (options.mesh == nullptr)
        return false;
    options.mesh->SetStreamedChildren(std::make_unique<StreamedMesh>(mesh.GetTopoMesh(), options));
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
