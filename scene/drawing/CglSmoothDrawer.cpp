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
    // By corner, from the run's first: the place of the corner's entry in
    // the array; null when the run writes every corner as it is.
    std::uint32_t* indices = nullptr;
    // Indexing, by vertex place: 1 + the place of the entry this run wrote
    // for the corners the vertex's ring shares, 0 while none.
    std::uint32_t* shared = nullptr;
    // The sharing vertex place of each tesselator vertex of the face at
    // hand, or kOwnCorner.
    std::vector<std::uint32_t> faceSlots;
    std::size_t faceBegin = 0;
    std::size_t faceEnd = 0;
    // The stretch of the array, in floats; used counts every corner placed,
    // and the entries (indexing) are written from begin on.
    std::int64_t begin = 0;
    std::int64_t used = 0;
    std::int64_t end = 0;
    std::int64_t entries = 0;
    // Indexing: the corners placed, and the place of the run's first entry.
    std::int64_t corners = 0;
    std::uint32_t firstEntry = 0;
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
            if (overflow || used + 3 * drawer->m_floats > end) {
                overflow = true;
                return;
            }
            CqvHalfEdge* h = first;
            for (int k = 0; k < 3; ++k, h = h->previous) {
                const Ring* record = h->face != nullptr ? drawer->WholeRing(h->origin, h->face) : nullptr;
                // A corner whose vertex has its entry already needs no floats.
                const std::uint32_t slot =
                    indices != nullptr && record != nullptr ? drawer->CornerSlot(*record, h) : kOwnCorner;
                Put(slot, [&](float* to) { drawer->WriteRingCorner(face, h, record, to); });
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
        if (overflow || used + 3 * drawer->m_floats > end) {
            overflow = true;
            return;
        }
        for (int index : {a, b, c}) {
            const auto k = static_cast<std::size_t>(index);
            // A vertex the tesselator made has no ring.
            const std::uint32_t slot = k < faceSlots.size() ? faceSlots[k] : kOwnCorner;
            Put(slot, [&](float* to) { drawer->WriteVertex(m_vertices[k], to); });
        }
    }

    // Places one corner: indexing, by the entry of its vertex's shared
    // corners when the run wrote it already, else by a new entry that write
    // fills; otherwise written as it is.
    template <class Write> void Put(std::uint32_t slot, const Write& write) {
        const int floats = drawer->m_floats;
        if (indices == nullptr) {
            write(out + used);
            used += floats;
            return;
        }
        std::uint32_t entry = slot != kOwnCorner ? shared[slot] : 0;
        if (entry == 0) {
            write(out + begin + entries * floats);
            entry = firstEntry + static_cast<std::uint32_t>(entries) + 1;
            ++entries;
            if (slot != kOwnCorner)
                shared[slot] = entry;
        }
        indices[corners++] = entry - 1;
        used += floats;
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
    m_indexedEntries = 0;
}

bool CglSmoothDrawer::Draw() {
    const std::int64_t entries = GetUsedCount() / m_floats;
    const std::int64_t named = std::min(m_indexedEntries, entries);
    if (m_indexedCorners == 0)
        return CglFaceDrawer::Draw();
    DrawInterleaved(GetFormat(), m_floats, GL_TRIANGLES, 3, GetArray(), m_indexedCorners, m_indices.get());
    if (entries > named)
        DrawInterleaved(GetFormat(), m_floats, GL_TRIANGLES, 3, GetArray() + named * m_floats, entries - named);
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
    const std::int64_t total = GetChosenCorners() * m_floats;
    const std::int64_t base = GetUsedCount();
    if (GetWritableArray() == nullptr || base + total > GetCapacity())
        return false;
    // The corners are indexed when every entry before them is named by an
    // index and every place fits one; each run then writes one entry per
    // vertex its faces share and one per corner of its own.
    const int floats = m_floats;
    const std::int64_t firstCorner = m_indexedCorners;
    const std::int64_t endCorner = firstCorner + total / floats;
    bool indexing = base % floats == 0 && base / floats == m_indexedEntries && endCorner < kOwnCorner;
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
    std::vector<Scratch<std::uint32_t>> shared;
    if (indexing) {
        const auto vertexCount = static_cast<std::size_t>(m_meshVertices->GetCount());
        for (int t = 0; t < threads; ++t)
            shared.push_back(MakeScratch<std::uint32_t>(vertexCount, true));
    }
    std::vector<Run> runs(static_cast<std::size_t>(threads));
    std::size_t face = 0;
    std::int64_t before = 0;
    for (int t = 0; t < threads; ++t) {
        Run& run = runs[static_cast<std::size_t>(t)];
        run.drawer = this;
        run.out = GetWritableArray();
        run.faceBegin = face;
        run.begin = run.used = base + before;
        if (indexing) {
            run.indices = m_indices.get() + firstCorner + before / floats;
            run.shared = shared[static_cast<std::size_t>(t)].get();
            run.firstEntry = static_cast<std::uint32_t>(run.begin / floats);
        }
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
    // The runs in order, closing the gaps after each run's floats. Indexing,
    // a later run's entry for a vertex an earlier run wrote already goes,
    // its corners naming the earlier one, and the indices name the entries'
    // new places: the array is the one a single run would write.
    float* array = GetWritableArray();
    std::int64_t used = base;
    std::int64_t corner = firstCorner;
    std::vector<std::uint32_t> place;
    for (std::size_t t = 0; t < runs.size(); ++t) {
        const Run& run = runs[t];
        const std::int64_t corners = (run.used - run.begin) / floats;
        if (!indexing) {
            const std::int64_t n = run.used - run.begin;
            if (run.begin != used && n > 0)
                std::memmove(array + used, array + run.begin, static_cast<std::size_t>(n) * sizeof(float));
            used += n;
            continue;
        }
        // The first run's entries and indices are where they belong, and
        // the first table holds 1 + the place of every vertex's entry so far.
        std::uint32_t* written = shared[0].get();
        if (t == 0) {
            used += run.entries * floats;
            corner += corners;
            continue;
        }
        const std::uint32_t* mine = shared[t].get();
        const std::uint32_t first = run.firstEntry;
        const auto vertexCount = static_cast<std::size_t>(m_meshVertices->GetCount());
        place.assign(static_cast<std::size_t>(run.entries), kOwnCorner);
        for (std::size_t v = 0; v < vertexCount; ++v)
            if (mine[v] != 0 && written[v] != 0)
                place[mine[v] - 1 - first] = written[v] - 1;
        std::int64_t next = used / floats;
        for (std::size_t e = 0; e < place.size(); ++e) {
            if (place[e] != kOwnCorner)
                continue;
            const float* from = array + run.begin + static_cast<std::int64_t>(e) * floats;
            if (from != array + next * floats)
                std::memmove(array + next * floats, from, static_cast<std::size_t>(floats) * sizeof(float));
            place[e] = static_cast<std::uint32_t>(next++);
        }
        for (std::size_t v = 0; v < vertexCount; ++v)
            if (mine[v] != 0 && written[v] == 0)
                written[v] = place[mine[v] - 1 - first] + 1;
        std::uint32_t* to = m_indices.get() + corner;
        for (std::int64_t k = 0; k < corners; ++k)
            to[k] = place[run.indices[k] - first];
        used = next * floats;
        corner += corners;
    }
    SetUsedCount(used);
    if (indexing) {
        m_indexedCorners = corner;
        m_indexedEntries = used / floats;
    }
    return true;
}

inline const CglSmoothDrawer::Ring* CglSmoothDrawer::RingOf(const CqvVertex* vertex) const {
    const int slot = vertex->meshSlot;
    if (slot < 0 || slot >= m_meshVertices->GetCount())
        return nullptr;
    const Ring& record = m_rings[static_cast<std::size_t>(slot)];
    return record.vertex == vertex ? &record : nullptr;
}

inline const CglSmoothDrawer::Ring* CglSmoothDrawer::WholeRing(const CqvVertex* vertex, const CqvFace* face) const {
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

inline std::uint32_t CglSmoothDrawer::SharedSlot(const Ring& record, const CqvHalfEdge* halfEdge, const float* uv) const {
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

inline std::uint32_t CglSmoothDrawer::CornerSlot(const Ring& record, const CqvHalfEdge* halfEdge) const {
    float uv[2] = {0.0f, 0.0f};
    if (m_textured) {
        // As WriteRingCorner writes it.
        CqvVect3<double> mapped;
        if (halfEdge->GetCurrentUVCoords(mapped)) {
            uv[0] = static_cast<float>(mapped.x);
            uv[1] = static_cast<float>(mapped.y);
        }
    }
    return SharedSlot(record, halfEdge, uv);
}

void CglSmoothDrawer::WriteRingCorner(CqvFace* face, CqvHalfEdge* halfEdge, const Ring* record, float* out) const {
    // The floats FillRingVertex and WriteVertex give, without the
    // tesselator's vertex in between.
    if (m_textured) {
        CqvVect3<double> uv;
        const bool mapped = halfEdge->GetCurrentUVCoords(uv);
        out[0] = mapped ? static_cast<float>(uv.x) : 0.0f;
        out[1] = mapped ? static_cast<float>(uv.y) : 0.0f;
        out += 2;
    }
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
