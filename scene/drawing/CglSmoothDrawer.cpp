#include "scene/drawing/CglSmoothDrawer.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"

#include <GL/gl.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <type_traits>

namespace {

constexpr int kMaxThreads = 4;
std::atomic<int> threadedBuildFaces{50000};
std::atomic<int> buildThreads{0};

// The cores this process may run on: more threads than that only take turns.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// Runs job(0) .. job(shares - 1), job(0) on this thread. A share whose
// thread cannot be started runs here too; the first exception is rethrown
// once every share is done.
void RunShares(int shares, const std::function<void(int)>& job) {
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(shares));
    auto guarded = [&](int t) {
        try {
            job(t);
        } catch (...) {
            errors[static_cast<std::size_t>(t)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(shares));
    for (int t = 1; t < shares; ++t) {
        try {
            threads.emplace_back(guarded, t);
        } catch (const std::system_error&) {
            guarded(t);
        }
    }
    guarded(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace

// One thread's faces, with its own tesselation state, written straight into
// its stretch of the drawer's array.
class CglSmoothDrawer::Run : public CqvTesselator {
public:
    CglSmoothDrawer* drawer = nullptr;
    float* out = nullptr;
    // By corner: the vertex place of a corner its vertex's others share,
    // else kOwnCorner; none when the build does not index.
    std::uint32_t* slots = nullptr;
    // The same for the tesselator's vertices of the face at hand.
    std::vector<std::uint32_t> faceSlots;
    std::size_t faceBegin = 0;
    std::size_t faceEnd = 0;
    std::int64_t begin = 0;
    std::int64_t used = 0;
    std::int64_t end = 0;
    bool overflow = false;

    // What CglFaceDrawer::AddFace does, for this run.
    void AddFace(CqvFace* face) {
        Clear();
        if (face == nullptr || face->halfEdge == nullptr)
            return;
        CqvHalfEdge* const first = face->halfEdge;
        const bool rings = drawer->m_rings != nullptr && DistinctCorners(first);
        // A triangle goes straight to the array: the tesselator would hand
        // its three corners back in their order.
        if (rings && first->previous != nullptr && first->previous->previous != nullptr &&
            first->previous->previous->previous == first) {
            const int floats = drawer->m_floats;
            if (overflow || used + 3 * floats > end) {
                overflow = true;
                return;
            }
            CqvHalfEdge* h = first;
            for (int k = 0; k < 3; ++k, h = h->previous) {
                const std::uint32_t slot = drawer->WriteRingCorner(face, h, out + used);
                if (slots != nullptr)
                    slots[used / floats] = slot;
                used += floats;
            }
            return;
        }
        Reserve(static_cast<std::size_t>(face->sideCount > 0 ? face->sideCount : 0));
        faceSlots.clear();
        CqvHalfEdge* h = first;
        do {
            m_vertices.emplace_back();
            CqvTesselatorVertex& vertex = m_vertices.back();
            std::uint32_t slot = kOwnCorner;
            if (rings) {
                drawer->FillRingVertex(vertex, face, h);
                // The texture coordinate as WriteVertex writes it.
                const float uv[2] = {static_cast<float>(vertex.data[kTexture]),
                                     static_cast<float>(vertex.data[kTexture + 1])};
                slot = drawer->SharedSlot(h, uv);
            } else {
                FillVertex(vertex, face, h, drawer);
            }
            faceSlots.push_back(slot);
            h = h->previous;
        } while (h != nullptr && h != first);
        Tesselate();
    }

    // True when the loop of a face of a few sides meets each vertex once:
    // then a vertex's corner is the one GetSmoothNormal starts from.
    static bool DistinctCorners(const CqvHalfEdge* first) {
        std::array<const CqvVertex*, 8> seen{};
        std::size_t n = 0;
        const CqvHalfEdge* h = first;
        do {
            if (n == seen.size())
                return false;
            for (std::size_t i = 0; i < n; ++i)
                if (seen[i] == h->origin)
                    return false;
            seen[n++] = h->origin;
            h = h->previous;
        } while (h != nullptr && h != first);
        return true;
    }

    void AddTriangle(int a, int b, int c) override {
        const int floats = drawer->m_floats;
        if (overflow || used + 3 * floats > end) {
            overflow = true;
            return;
        }
        for (int index : {a, b, c}) {
            const auto k = static_cast<std::size_t>(index);
            drawer->WriteVertex(m_vertices[k], out + used);
            // A vertex the tesselator made has no ring.
            if (slots != nullptr)
                slots[used / floats] = k < faceSlots.size() ? faceSlots[k] : kOwnCorner;
            used += floats;
        }
    }
};

CglSmoothDrawer::CglSmoothDrawer(Corners corners)
    : m_textured(corners == Corners::kTextured), m_floats(m_textured ? 8 : 6) {}

std::int64_t CglSmoothDrawer::MostFloats(const CqvFace* face) const {
    if (face == nullptr || face->sideCount <= 2)
        return 0;
    return 3 * static_cast<std::int64_t>(face->sideCount - 2) * m_floats;
}

int CglSmoothDrawer::SetThreadedBuildFaces(int faces) {
    return threadedBuildFaces.exchange(faces);
}

int CglSmoothDrawer::SetBuildThreads(int threads) {
    return buildThreads.exchange(threads);
}

void CglSmoothDrawer::Reset() {
    CglFaceDrawer::Reset();
    m_indexedCorners = 0;
}

bool CglSmoothDrawer::Draw() {
    const std::int64_t corners = GetUsedCount() / m_floats;
    const std::int64_t indexed = std::min(m_indexedCorners, corners);
    if (indexed == 0)
        return CglFaceDrawer::Draw();
    DrawInterleaved(GetFormat(), m_floats, GL_TRIANGLES, 3, GetArray(), indexed, m_indices.get());
    if (corners > indexed)
        DrawInterleaved(GetFormat(), m_floats, GL_TRIANGLES, 3, GetArray() + indexed * m_floats, corners - indexed);
    return true;
}

bool CglSmoothDrawer::Build(CqvTopoMesh& mesh, CglSubDrawer* filter) {
    // The normals hold for this build only: the mesh may change before the next.
    struct Scope {
        CglSmoothDrawer& drawer;
        ~Scope() {
            drawer.m_faces = nullptr;
            drawer.m_meshVertices = nullptr;
            drawer.m_normalsFixed = false;
            drawer.m_rings.reset();
            drawer.m_faceRecords.reset();
        }
    } scope{*this};
    const std::size_t count = static_cast<std::size_t>(mesh.Faces().GetCount());
    // A normal is read only where its record names its face.
    m_faceRecords = MakeScratch<FaceRecord>(count, true);
    m_faces = &mesh.Faces();
    m_meshVertices = &mesh.Vertices();
    return CglFaceDrawer::Build(mesh, filter);
}

void CglSmoothDrawer::AddFaces(const std::vector<CqvFace*>& chosen) {
    const int least = threadedBuildFaces.load();
    const int asked = buildThreads.load();
    const int threads = static_cast<int>(
        std::min<std::size_t>(std::clamp(asked > 0 ? asked : UsableCores(), 1, kMaxThreads), chosen.size()));
    if (m_faces == nullptr || chosen.empty() || chosen.size() < static_cast<std::size_t>(std::max(least, 1)) ||
        !AddFacesThreaded(chosen, threads))
        CglFaceDrawer::AddFaces(chosen);
}

template <class T> CglSmoothDrawer::Scratch<T> CglSmoothDrawer::MakeScratch(std::size_t count, bool zeroed) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(alignof(T) <= alignof(std::max_align_t) || alignof(T) == 64);
    const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(T);
    void* block = nullptr;
    if (alignof(T) > alignof(std::max_align_t)) {
        block = std::aligned_alloc(alignof(T), bytes);
        if (block != nullptr && zeroed)
            std::memset(block, 0, bytes);
    } else {
        block = zeroed ? std::calloc(count > 0 ? count : 1, sizeof(T)) : std::malloc(bytes);
    }
    if (block == nullptr)
        throw std::bad_alloc();
    return Scratch<T>(static_cast<T*>(block));
}

bool CglSmoothDrawer::AddFacesThreaded(const std::vector<CqvFace*>& chosen, int threads) {
    // Every face's normal first, so the threads only read the table.
    const CqvEntityList<CqvFace>& faces = *m_faces;
    const int faceCount = faces.GetCount();
    RunShares(threads, [&](int t) {
        const int from = static_cast<int>(static_cast<std::int64_t>(faceCount) * t / threads);
        const int to = static_cast<int>(static_cast<std::int64_t>(faceCount) * (t + 1) / threads);
        for (int i = from; i < to; ++i) {
            const CqvFace* face = faces[i];
            FaceRecord& record = m_faceRecords[static_cast<std::size_t>(i)];
            if (face != nullptr && face->halfEdge != nullptr) {
                record.normal = face->GetNormal();
                record.face = face;
            } else {
                record.face = nullptr;
            }
        }
    });
    m_normalsFixed = true;
    FindRings(threads);

    // The faces' stretches of the array at their most; runs of about equal
    // size, each from the first face at or past its share of the total.
    std::int64_t total = 0;
    for (const CqvFace* face : chosen)
        total += MostFloats(face);
    const std::int64_t base = GetUsedCount();
    if (GetWritableArray() == nullptr || base + total > GetCapacity())
        return false;
    // The corners are indexed when those before them are and every place
    // fits an index.
    const int floats = m_floats;
    const std::int64_t firstCorner = base / floats;
    const std::int64_t endCorner = (base + total) / floats;
    bool indexing = base % floats == 0 && firstCorner == m_indexedCorners && endCorner < kOwnCorner;
    if (indexing && endCorner > m_indexCapacity) {
        void* grown = std::realloc(m_indices.get(), static_cast<std::size_t>(endCorner) * sizeof(std::uint32_t));
        if (grown != nullptr) {
            static_cast<void>(m_indices.release());
            m_indices.reset(static_cast<std::uint32_t*>(grown));
            m_indexCapacity = endCorner;
        } else {
            indexing = false;
        }
    }
    std::vector<Run> runs(static_cast<std::size_t>(threads));
    std::size_t face = 0;
    std::int64_t before = 0;
    for (int t = 0; t < threads; ++t) {
        Run& run = runs[static_cast<std::size_t>(t)];
        run.drawer = this;
        run.out = GetWritableArray();
        run.slots = indexing ? m_indices.get() : nullptr;
        run.faceBegin = face;
        run.begin = run.used = base + before;
        if (t + 1 < threads) {
            const std::int64_t share = total * (t + 1) / threads;
            for (; face < chosen.size() && before < share; ++face)
                before += MostFloats(chosen[face]);
        } else {
            face = chosen.size();
            before = total;
        }
        run.faceEnd = face;
        run.end = base + before;
    }
    RunShares(threads, [&](int t) {
        Run& run = runs[static_cast<std::size_t>(t)];
        for (std::size_t i = run.faceBegin; i < run.faceEnd && !run.overflow; ++i)
            run.AddFace(chosen[i]);
    });
    for (const Run& run : runs)
        if (run.overflow)
            return false;
    // The runs in order, closing the gaps of faces that gave fewer triangles.
    float* array = GetWritableArray();
    std::uint32_t* slots = m_indices.get();
    std::int64_t used = base;
    for (const Run& run : runs) {
        const std::int64_t n = run.used - run.begin;
        if (run.begin != used && n > 0) {
            std::memmove(array + used, array + run.begin, static_cast<std::size_t>(n) * sizeof(float));
            if (indexing)
                std::memmove(slots + used / floats, slots + run.begin / floats,
                             static_cast<std::size_t>(n / floats) * sizeof(std::uint32_t));
        }
        used += n;
    }
    SetUsedCount(used);
    if (indexing)
        IndexCorners(firstCorner, used / floats);
    return true;
}

void CglSmoothDrawer::IndexCorners(std::int64_t from, std::int64_t to) {
    // Each vertex's first corner here; the corners before are left alone.
    const auto vertexCount = static_cast<std::size_t>(m_meshVertices->GetCount());
    std::unique_ptr<std::uint32_t[]> first(new (std::nothrow) std::uint32_t[std::max<std::size_t>(vertexCount, 1)]);
    if (first == nullptr)
        return;
    std::fill_n(first.get(), vertexCount, kOwnCorner);
    std::uint32_t* index = m_indices.get();
    for (std::int64_t c = from; c < to; ++c) {
        const std::uint32_t slot = index[c];
        const auto self = static_cast<std::uint32_t>(c);
        if (slot == kOwnCorner) {
            index[c] = self;
        } else {
            std::uint32_t& at = first[slot];
            if (at == kOwnCorner)
                at = self;
            index[c] = at;
        }
    }
    m_indexedCorners = to;
}

const CglSmoothDrawer::Ring* CglSmoothDrawer::RingOf(const CqvVertex* vertex) const {
    const int slot = vertex->meshSlot;
    if (slot < 0 || slot >= m_meshVertices->GetCount())
        return nullptr;
    const Ring& record = m_rings[static_cast<std::size_t>(slot)];
    return record.vertex == vertex ? &record : nullptr;
}

const CglSmoothDrawer::Ring* CglSmoothDrawer::WholeRing(const CqvVertex* vertex, const CqvFace* face) const {
    const Ring* found = RingOf(vertex);
    if (!found)
        return nullptr;
    const Ring& record = *found;
    const int size = record.size;
    if (size == 0 || !record.same || std::find(record.faces, record.faces + size, face->meshSlot) == record.faces + size)
        return nullptr;
    return &record;
}

std::uint32_t CglSmoothDrawer::SharedSlot(const CqvHalfEdge* halfEdge, const float* uv) const {
    if (halfEdge->face == nullptr)
        return kOwnCorner;
    const Ring* record = WholeRing(halfEdge->origin, halfEdge->face);
    return record != nullptr ? SharedSlot(*record, halfEdge, uv) : kOwnCorner;
}

std::uint32_t CglSmoothDrawer::SharedSlot(const Ring& record, const CqvHalfEdge* halfEdge, const float* uv) const {
    if (m_textured && std::memcmp(uv, record.uv, sizeof record.uv) != 0)
        return kOwnCorner;
    return static_cast<std::uint32_t>(halfEdge->origin->meshSlot);
}

CqvVect3<double> CglSmoothDrawer::FaceNormal(void* drawer, const CqvFace* face) {
    CglSmoothDrawer& self = *static_cast<CglSmoothDrawer*>(drawer);
    const int slot = face->meshSlot;
    if (self.m_faces == nullptr || slot < 0 || slot >= self.m_faces->GetCount() || (*self.m_faces)[slot] != face)
        return face->GetNormal();
    FaceRecord& record = self.m_faceRecords[static_cast<std::size_t>(slot)];
    if (record.face != face) {
        if (self.m_normalsFixed)
            return face->GetNormal();
        record.normal = face->GetNormal();
        record.face = face;
    }
    return record.normal;
}

void CglSmoothDrawer::FindRings(int threads) {
    const CqvEntityList<CqvVertex>& vertices = *m_meshVertices;
    const CqvEntityList<CqvFace>& faces = *m_faces;
    const int vertexCount = vertices.GetCount();
    m_rings = MakeScratch<Ring>(static_cast<std::size_t>(vertexCount));
    RunShares(threads, [&](int t) {
        const int from = static_cast<int>(static_cast<std::int64_t>(vertexCount) * t / threads);
        const int to = static_cast<int>(static_cast<std::int64_t>(vertexCount) * (t + 1) / threads);
        for (int i = from; i < to; ++i) {
            Ring& record = m_rings[static_cast<std::size_t>(i)];
            record.size = 0;
            const CqvVertex* vertex = vertices[i];
            record.vertex = vertex;
            if (vertex == nullptr)
                continue;
            std::int32_t* ring = record.faces;
            const CqvHalfEdge* const start = vertex->halfEdge;
            const CqvHalfEdge* h = start;
            int size = 0;
            bool closed = false;
            while (h != nullptr && h->origin == vertex && h->face != nullptr && size < kRingMost) {
                const int slot = h->face->meshSlot;
                if (slot < 0 || slot >= faces.GetCount() || m_faceRecords[static_cast<std::size_t>(slot)].face != h->face ||
                    std::find(ring, ring + size, slot) != ring + size)
                    break;
                ring[size++] = slot;
                // The step GetSmoothNormal takes, and where it stops.
                const CqvHalfEdge* p = h->previous;
                h = p != nullptr ? p->twin : nullptr;
                if (h == nullptr || h->edge == nullptr || h->edge->sharp)
                    break;
                if (h == start) {
                    closed = true;
                    break;
                }
            }
            if (!closed)
                continue;
            record.size = static_cast<unsigned char>(size);
            if (m_textured) {
                CqvVect3<double> uv;
                const bool mapped = start->GetCurrentUVCoords(uv);
                record.uv[0] = mapped ? static_cast<float>(uv.x) : 0.0f;
                record.uv[1] = mapped ? static_cast<float>(uv.y) : 0.0f;
            }
            // Each corner's sum runs from its own face; where all give the
            // same floats, a corner needs none of them.
            std::array<CqvVect3<double>, kRingMost> normals;
            for (int k = 0; k < size; ++k)
                normals[static_cast<std::size_t>(k)] = m_faceRecords[static_cast<std::size_t>(ring[k])].normal;
            // Equal normals (a flat part) give the same sum in every order.
            bool equal = true;
            for (int k = 1; k < size && equal; ++k)
                equal = std::memcmp(&normals[0], &normals[static_cast<std::size_t>(k)], sizeof normals[0]) == 0;
            record.same = true;
            for (int j = 0; j < (equal ? 1 : size) && record.same; ++j) {
                CqvVect3<double> sum(0.0);
                for (int k = j; k < size; ++k)
                    sum = sum + normals[static_cast<std::size_t>(k)];
                for (int k = 0; k < j; ++k)
                    sum = sum + normals[static_cast<std::size_t>(k)];
                const float n[3] = {static_cast<float>(sum.x), static_cast<float>(sum.y), static_cast<float>(sum.z)};
                if (j == 0)
                    std::memcpy(record.normal, n, sizeof n);
                else
                    record.same = std::memcmp(record.normal, n, sizeof n) == 0;
            }
        }
    });
}

bool CglSmoothDrawer::RingNormal(const CqvVertex* vertex, const CqvFace* face, CqvVect3<double>& sum) const {
    const Ring* found = RingOf(vertex);
    if (!found)
        return false;
    const Ring& record = *found;
    const std::int32_t* ring = record.faces;
    const int size = record.size;
    const std::int32_t* at = std::find(ring, ring + size, face->meshSlot);
    if (at == ring + size)
        return false;
    // Summed in the walk's order from this face, as GetSmoothNormal sums.
    CqvVect3<double> total(0.0);
    for (const std::int32_t* k = at; k != ring + size; ++k)
        total = total + m_faceRecords[static_cast<std::size_t>(*k)].normal;
    for (const std::int32_t* k = ring; k != at; ++k)
        total = total + m_faceRecords[static_cast<std::size_t>(*k)].normal;
    sum = total;
    return true;
}

CqvVect3<double> CglSmoothDrawer::RingCornerNormal(CqvFace* face, CqvHalfEdge* halfEdge) const {
    CqvVect3<double> n;
    if (halfEdge->face == nullptr || !RingNormal(halfEdge->origin, halfEdge->face, n))
        n = halfEdge->origin->GetSmoothNormal(face, &FaceNormal, const_cast<CglSmoothDrawer*>(this));
    return n;
}

void CglSmoothDrawer::FillRingVertex(CqvTesselatorVertex& vertex, CqvFace* face, CqvHalfEdge* halfEdge) const {
    Fill(vertex, halfEdge, RingCornerNormal(face, halfEdge));
}

std::uint32_t CglSmoothDrawer::WriteRingCorner(CqvFace* face, CqvHalfEdge* halfEdge, float* out) const {
    // The floats FillRingVertex and WriteVertex give, without the
    // tesselator's vertex in between.
    const float* written = out; // the texture coordinate, when textured
    if (m_textured) {
        CqvVect3<double> uv;
        const bool mapped = halfEdge->GetCurrentUVCoords(uv);
        out[0] = mapped ? static_cast<float>(uv.x) : 0.0f;
        out[1] = mapped ? static_cast<float>(uv.y) : 0.0f;
        out += 2;
    }
    const Ring* record = halfEdge->face != nullptr ? WholeRing(halfEdge->origin, halfEdge->face) : nullptr;
    if (record != nullptr) {
        std::memcpy(out, record->normal, sizeof record->normal);
    } else {
        const CqvVect3<double> n = RingCornerNormal(face, halfEdge);
        out[0] = static_cast<float>(n.x);
        out[1] = static_cast<float>(n.y);
        out[2] = static_cast<float>(n.z);
    }
    const CqvVertex* origin = halfEdge->origin;
    out[3] = static_cast<float>(origin->x);
    out[4] = static_cast<float>(origin->y);
    out[5] = static_cast<float>(origin->z);
    return record != nullptr ? SharedSlot(*record, halfEdge, written) : kOwnCorner;
}

void CglSmoothDrawer::FillVertex(CqvTesselatorVertex& vertex, CqvFace* face, CqvHalfEdge* halfEdge, void* drawer) {
    Fill(vertex, halfEdge, halfEdge->origin->GetSmoothNormal(face, &FaceNormal, drawer));
}

void CglSmoothDrawer::Fill(CqvTesselatorVertex& vertex, const CqvHalfEdge* halfEdge, const CqvVect3<double>& n) {
    const CqvVertex* origin = halfEdge->origin;
    vertex.x = origin->x;
    vertex.y = origin->y;
    vertex.z = origin->z;
    vertex.data[kNormal] = n.x;
    vertex.data[kNormal + 1] = n.y;
    vertex.data[kNormal + 2] = n.z;
    CqvVect3<double> uv;
    if (halfEdge->GetCurrentUVCoords(uv)) {
        vertex.data[kTexture] = uv.x;
        vertex.data[kTexture + 1] = uv.y;
        vertex.data[kTexture + 2] = uv.z;
        vertex.data[kTexture + 3] = 1.0;
    }
}

void CglSmoothDrawer::WriteVertex(const CqvTesselatorVertex& v, float* out) const {
    if (m_textured) {
        out[0] = static_cast<float>(v.data[kTexture]);
        out[1] = static_cast<float>(v.data[kTexture + 1]);
        out += 2;
    }
    out[0] = static_cast<float>(v.data[kNormal]);
    out[1] = static_cast<float>(v.data[kNormal + 1]);
    out[2] = static_cast<float>(v.data[kNormal + 2]);
    out[3] = static_cast<float>(v.x);
    out[4] = static_cast<float>(v.y);
    out[5] = static_cast<float>(v.z);
}

void CglSmoothDrawer::AddVertex(CqvFace* face, CqvHalfEdge* halfEdge) {
    m_vertices.emplace_back();
    FillVertex(m_vertices.back(), face, halfEdge, this);
}

void CglSmoothDrawer::EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity) {
    if (array == nullptr)
        return;
    WriteVertex(m_vertices[static_cast<std::size_t>(index)], array + used);
    used += m_floats;
    MakeRoom(array, used, capacity, m_floats);
}
