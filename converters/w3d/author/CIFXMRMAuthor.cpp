/*
 * Reduces a triangle mesh to nothing by collapsing one edge at a time, cheapest first, and writes
 * the steps out reversed, so that a coarse mesh can be refined by replaying them. Generate checks
 * and completes the parameters, then runs one Generation under a program-wide lock. Setup builds
 * vertices, edges and faces, Run keeps the edges in a heap and alternates Check and Collapse, and
 * Collapse logs a Change. Finish renumbers the result from coarse to fine, and IFXApplyChange
 * moves it one step up or down.
 */
#include "converters/w3d/author/CIFXMRMAuthor.h"

#include "converters/w3d/mesh/CIFXNormalGrid.h"
#include "converters/w3d/author/CIFXProximityPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace {

// Tiny differences between costs, so that flat regions do not collapse in a
// pattern set by the input order. The first four are the kit's; the rest come
// from a fixed generator, so every run sees the same table.
constexpr std::array<float, 2048> MakeJitterTable() {
    std::array<float, 2048> t{};
    t[0] = 0.36652699f;
    t[1] = 0.99691802f;
    t[2] = 0.52549797f;
    t[3] = 0.75817102f;
    std::uint32_t s = 0x2545F491u;
    for (std::size_t i = 4; i < t.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the value is at least
        // 0 and below 1: the largest, 16777215, gives just under 1.
        t[i] = static_cast<float>(s >> 8) * (1.0f / 16777216.0f);
    }
    return t;
}
constexpr std::array<float, 2048> kJitter = MakeJitterTable();

// Program-wide state: the jitter cursor and the progress step counter are
// shared by every generation, and one generation runs at a time.
std::uint32_t g_jitterCursor = 0;
std::uint64_t g_progressSteps = 0;
std::mutex g_generationLock;

constexpr float kLeftOutArea = 0.000011920929f;
constexpr double kDegenerateArea = 1e-6;
// These two costs put the queue in tiers: ordinary edges first, then refused ones at about 8.5e37,
// then edges that would remove a protected vertex at about 1.7e38. Both stay below the 3.0e38 cap
// used for costs that overflow.
constexpr float kProtectedCost = 1.7014117e38f;
constexpr float kRefusedCost = 8.5070587e37f;
constexpr std::uint32_t kFanLimit = 200;

constexpr std::uint32_t kBoundary = 1;
constexpr std::uint32_t kProtected = 2;
constexpr std::uint32_t kSeam = 4;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(const Vec3& a) {
    return std::sqrt(Dot(a, a));
}
// Returns false and leaves the vector untouched when its length is zero, infinite or NaN; the
// negated comparison is what catches NaN. A caller that needs a direction must test the result.
bool Unit(Vec3* a) {
    const double l = Length(*a);
    if (!(l > 0) || !std::isfinite(l))
        return false;
    a->x /= l;
    a->y /= l;
    a->z /= l;
    return true;
}

// A symmetric 4 x 4 error matrix, upper triangle by rows.
struct Quadric {
    double q[10] = {};
    // Adds weight times the squared distance to the plane ax + by + cz + d = 0, provided that (a,
    // b, c) has unit length. The rows are packed as entries 0 to 3, 4 to 6, 7 to 8 and 9.
    void AddPlane(double a, double b, double c, double d, double weight) {
        const double p[4] = {a, b, c, d};
        int k = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i; j < 4; ++j)
                q[k++] += weight * p[i] * p[j];
    }
    void Add(const Quadric& o) {
        for (int k = 0; k < 10; ++k)
            q[k] += o.q[k];
    }
    // The off-diagonal terms count twice, since the lower triangle is not stored. For the plane z
    // = 0 with weight 1 only q[7] is 1, so a point at height 2 gives 2 * 2 = 4.
    double Evaluate(const Vec3& v) const {
        const double h[4] = {v.x, v.y, v.z, 1.0};
        double sum = 0;
        int k = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i; j < 4; ++j, ++k)
                sum += (i == j ? 1.0 : 2.0) * q[k] * h[i] * h[j];
        return sum;
    }
};

// A position and what is left around it. After a collapse the removed vertex has empty lists and
// the survivor carries both error matrices. hadEdge separates positions that belong to the output
// from those that were never joined to anything.
struct Vertex {
    Vec3 position;
    std::uint32_t flags = 0;
    Quadric error;
    // May hold stale entries (dead edges, or edges moved away): checked on use.
    std::vector<std::uint32_t> edges;
    // May hold dead faces: checked on use; liveFaces is exact.
    std::vector<std::uint32_t> faces;
    std::uint32_t liveFaces = 0;
    bool hadEdge = false;
    bool removed = false;
};

// An undirected link between two vertices, with any number of faces: none if the proximity pass
// joined separate points, one at an open border. keepFirst says that v[0] survives the collapse,
// heapIndex is the place in m_heap or -1 while not queued, and order breaks ties in cost.
struct Edge {
    std::uint32_t v[2];
    std::vector<std::uint32_t> faces;
    bool materialBorder = false;
    bool keepFirst = false;
    bool alive = true;
    float cost = 0;
    std::int32_t state = 0;
    std::int64_t heapIndex = -1;
    std::uint64_t order = 0;
    Quadric boundary;
    bool hasBoundary = false;
};

struct Face {
    std::uint32_t corner[3];
    bool alive = true;
};

// One recorded step: the vertex taken out, the one it moved into, the faces that vanished and the
// corner values that changed. A vertex that leaves on its own has removed equal to survivor and no
// faces.
struct Change {
    std::uint32_t removed = 0;
    std::uint32_t survivor = 0;
    std::vector<std::uint32_t> faces;
    std::vector<ChangeUpdate> updates;
};

// The working state of one run, to be used once, because Run uses up the tables and moves its log
// into the result. The mesh, the parameters and the stop flag are held by reference and must
// outlive it. The base class lets CIFXProximityPass read the vertices and add edges.
class Generation : public CIFXProximityPass::Host {
public:
    Generation(const Imesh& mesh, const MultiResolutionParams& params, const std::atomic<bool>& stop)
        : m_in(mesh), m_params(params), m_stop(stop) {}

    // False when stopped or out of memory.
    bool Run(GenerationResult* out);

    // Proximity host.
    std::uint32_t VertexCount() const override { return static_cast<std::uint32_t>(m_vertices.size()); }
    const float* Position(std::uint32_t v) const override { return &m_in.positions[std::size_t{v} * 3]; }
    void Neighbours(std::uint32_t v, std::vector<std::uint32_t>* out) const override {
        out->clear();
        for (std::uint32_t e : m_vertices[v].edges)
            if (m_edges[e].alive)
                out->push_back(Other(m_edges[e], v));
    }
    void FindOrMakeEdge(std::uint32_t a, std::uint32_t b) override { FindOrMake(a, b); }
    bool StopRequested() const override { return m_stop.load(); }

private:
    static std::uint32_t Other(const Edge& e, std::uint32_t v) { return e.v[0] == v ? e.v[1] : e.v[0]; }
    bool Joins(const Edge& e, std::uint32_t a, std::uint32_t b) const {
        return e.alive && ((e.v[0] == a && e.v[1] == b) || (e.v[0] == b && e.v[1] == a));
    }
    std::int64_t Find(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t FindOrMake(std::uint32_t a, std::uint32_t b);
    bool FaceHas(std::uint32_t f, std::uint32_t v) const {
        const Face& face = m_faces[f];
        return face.corner[0] == v || face.corner[1] == v || face.corner[2] == v;
    }
    int CornerOf(std::uint32_t f, std::uint32_t v) const {
        for (int c = 0; c < 3; ++c)
            if (m_faces[f].corner[c] == v)
                return c;
        return -1;
    }
    Vec3 FaceCross(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
        return Cross(m_vertices[b].position - m_vertices[a].position, m_vertices[c].position - m_vertices[a].position);
    }
    // Live faces of a vertex, in list order.
    void LiveFaces(std::uint32_t v, std::vector<std::uint32_t>* out);
    void LiveEdges(std::uint32_t v, std::vector<std::uint32_t>* out);

    void Setup();
    void ClassifyEdges();
    void ComputeCost(Edge& e);
    void AreaCost(Edge& e, double cA, double cB);
    double FaceArea(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
        return 0.5 * Length(FaceCross(a, b, c));
    }
    float NextJitter();
    bool Check(std::uint32_t edge);
    void Collapse(std::uint32_t edge);
    void UpdateNormals(std::uint32_t vertex, std::vector<ChangeUpdate>* updates);
    void Progress(std::int64_t value) {
        if (m_params.progressCallback)
            m_params.progressCallback(static_cast<int>(value));
    }
    void Finish(GenerationResult* out);

    // Queue of edges by cost, then by the order they were queued.
    bool Less(std::uint32_t a, std::uint32_t b) const {
        const Edge& ea = m_edges[a];
        const Edge& eb = m_edges[b];
        return ea.cost < eb.cost || (ea.cost == eb.cost && ea.order < eb.order);
    }
    void Push(std::uint32_t e);
    void Remove(std::uint32_t e);
    std::uint32_t Pop();
    void SiftUp(std::size_t i);
    void SiftDown(std::size_t i);

    const Imesh& m_in;
    const MultiResolutionParams& m_params;
    const std::atomic<bool>& m_stop;
    bool m_attributes = false;
    bool m_textured = false;
    bool m_trackNormals = false;
    // Cosine of the crease angle: neighbouring normals belong together when their dot product is
    // above it.
    double m_creaseThreshold = 0;
    CIFXNormalGrid m_grid;
    std::vector<Vertex> m_vertices;
    std::vector<Edge> m_edges;
    std::vector<Face> m_faces;
    // A working copy, because collapses rewrite normal and texture indices while the input mesh
    // stays constant.
    std::vector<ImeshFaceAttributes> m_attrs;
    std::vector<std::uint32_t> m_heap;
    std::uint64_t m_queueOrder = 0;
    std::vector<Change> m_changes;
    std::vector<std::uint32_t> m_removedFaces;
    std::vector<std::uint32_t> m_scratch;
    // Material-area costs after this many collapses (-1: never).
    std::int64_t m_areaAfter = -1;
    bool m_areaMode = false;
    std::int64_t m_collapses = 0;
};

std::int64_t Generation::Find(std::uint32_t a, std::uint32_t b) const {
    // Searching the shorter list is enough, since a live edge is entered at both of its ends;
    // stale entries fail Joins.
    const std::vector<std::uint32_t>& list =
        m_vertices[a].edges.size() <= m_vertices[b].edges.size() ? m_vertices[a].edges : m_vertices[b].edges;
    for (std::uint32_t e : list)
        if (Joins(m_edges[e], a, b))
            return e;
    return -1;
}

std::uint32_t Generation::FindOrMake(std::uint32_t a, std::uint32_t b) {
    const std::int64_t found = Find(a, b);
    if (found >= 0)
        return static_cast<std::uint32_t>(found);
    Edge e;
    e.v[0] = a;
    e.v[1] = b;
    // The push can move the whole edge array, so no Edge reference may be held across a call to
    // this method. Edges are added only during Setup and the proximity pass, which is why Collapse
    // and the main loop can keep references.
    m_edges.push_back(std::move(e));
    const auto id = static_cast<std::uint32_t>(m_edges.size() - 1);
    m_vertices[a].edges.push_back(id);
    m_vertices[b].edges.push_back(id);
    m_vertices[a].hadEdge = m_vertices[b].hadEdge = true;
    return id;
}

void Generation::LiveFaces(std::uint32_t v, std::vector<std::uint32_t>* out) {
    // A face never enters a vertex's list twice: a face moved over from a
    // removed vertex cannot hold the survivor, or it would be on the edge.
    std::vector<std::uint32_t>& list = m_vertices[v].faces;
    std::size_t kept = 0;
    for (std::uint32_t f : list)
        if (m_faces[f].alive && FaceHas(f, v))
            list[kept++] = f;
    list.resize(kept);
    *out = list;
}

// Also drops dead or moved entries from the vertex's own list. The result is a copy, so the caller
// can change edge lists while walking it, as Collapse does.
void Generation::LiveEdges(std::uint32_t v, std::vector<std::uint32_t>* out) {
    out->clear();
    std::vector<std::uint32_t>& list = m_vertices[v].edges;
    std::size_t kept = 0;
    for (std::uint32_t e : list)
        if (m_edges[e].alive && (m_edges[e].v[0] == v || m_edges[e].v[1] == v))
            list[kept++] = e;
    list.resize(kept);
    *out = list;
}

float Generation::NextJitter() {
    const float j = kJitter[g_jitterCursor];
    g_jitterCursor = (g_jitterCursor + 1) % kJitter.size();
    return j;
}

// Adds the error matrices of both ends and evaluates the sum at each end, as the survivor keeps
// its own position and no new point is computed. cA is the cost of keeping v[0] and cB that of
// keeping v[1]. The edge must not be in the heap when this runs, since its cost changes.
void Generation::ComputeCost(Edge& e) {
    const Vertex& a = m_vertices[e.v[0]];
    const Vertex& b = m_vertices[e.v[1]];
    Quadric q = a.error;
    q.Add(b.error);
    double cA = std::fabs(q.Evaluate(a.position));
    double cB = std::fabs(q.Evaluate(b.position));
    const bool pA = a.flags & kProtected, pB = b.flags & kProtected;
    const bool bA = a.flags & kBoundary, bB = b.flags & kBoundary;
    const bool sA = a.flags & kSeam, sB = b.flags & kSeam;
    if (m_areaMode) {
        AreaCost(e, cA, cB);
        return;
    }
    // Protecting A makes it dear to keep B, because that would remove A. If both ends are
    // protected, both costs are high and the edge goes to the back of the queue.
    if (pA)
        cB = kProtectedCost;
    if (pB)
        cA = kProtectedCost;
    bool keepA;
    // A border vertex is kept over one off the border, and a seam vertex over one off a seam, even
    // at a higher cost, unless the other end is protected. Otherwise the cheaper end stays, and on
    // a tie v[1] does: in a flat region both costs are 0 and keepFirst is false.
    if ((bA && !bB && !pB) || (sA && !sB && !pB))
        keepA = true;
    else if ((bB && !bA && !pA) || (sB && !sA && !pA) || cA >= cB)
        keepA = false;
    else
        keepA = true;
    e.keepFirst = keepA;
    // The jitter adds less than 1e-12, which matters only among tiny costs; in a cost near 1 it is
    // lost when rounded to float. A cost that is not finite becomes 3.0e38, behind the protected
    // edges.
    const double cost = (keepA ? cA : cB) + static_cast<double>(NextJitter()) * 1e-12;
    e.cost = std::isfinite(cost) ? static_cast<float>(std::min(cost, 3.0e38)) : 3.0e38f;
    e.state = 0;
}

// Multiplies the geometric error by how much surface each material gains or loses, so material
// borders tend to hold their place. Both factors have 1 added so that a zero in one does not hide
// the other: with no geometric error, one material losing 2 and another gaining 2 gives (0 + 1) *
// (4 + 1) = 5.
void Generation::AreaCost(Edge& e, double cA, double cB) {
    const std::uint32_t a = e.v[0], b = e.v[1];
    // Areas per material round both vertices: as they are, with B moved
    // into A, and with A moved into B.
    std::vector<std::uint32_t> faces, around;
    LiveFaces(a, &faces);
    LiveFaces(b, &around);
    for (std::uint32_t f : around)
        if (!FaceHas(f, a))
            faces.push_back(f);
    std::vector<std::pair<std::uint32_t, std::array<double, 3>>> byMaterial;
    const auto add = [&](std::uint32_t material, int slot, double area) {
        auto it = std::find_if(byMaterial.begin(), byMaterial.end(),
                               [&](const auto& entry) { return entry.first == material; });
        if (it == byMaterial.end()) {
            byMaterial.push_back({material, {0, 0, 0}});
            it = byMaterial.end() - 1;
        }
        it->second[static_cast<std::size_t>(slot)] += area;
    };
    for (std::uint32_t f : faces) {
        const std::uint32_t material = m_attributes ? m_attrs[f].material : 0;
        const std::uint32_t* c = m_faces[f].corner;
        add(material, 0, FaceArea(c[0], c[1], c[2]));
        if (FaceHas(f, a) && FaceHas(f, b))
            continue;  // on the edge: gone either way
        for (int slot = 1; slot <= 2; ++slot) {
            const std::uint32_t from = slot == 1 ? b : a, to = slot == 1 ? a : b;
            std::uint32_t moved[3] = {c[0], c[1], c[2]};
            for (std::uint32_t& k : moved)
                if (k == from)
                    k = to;
            add(material, slot, FaceArea(moved[0], moved[1], moved[2]));
        }
    }
    double sA = 0, sB = 0;
    for (const auto& entry : byMaterial) {
        sA += std::fabs(entry.second[0] - entry.second[1]);
        sB += std::fabs(entry.second[0] - entry.second[2]);
    }
    double costA = (cA + 1) * (sA + 1), costB = (cB + 1) * (sB + 1);
    if (m_vertices[a].flags & kProtected)
        costB = kProtectedCost;
    if (m_vertices[b].flags & kProtected)
        costA = kProtectedCost;
    e.keepFirst = costA < costB;
    const double cost = e.keepFirst ? costA : costB;
    e.cost = std::isfinite(cost) ? static_cast<float>(std::min(cost, 3.0e38)) : 3.0e38f;
    e.state = 0;
}

// Moves an entry towards the root until its parent is not larger. heapIndex is rewritten for both
// edges of a swap, because Remove finds an edge by it.
void Generation::SiftUp(std::size_t i) {
    while (i > 0) {
        const std::size_t parent = (i - 1) / 2;
        if (!Less(m_heap[i], m_heap[parent]))
            break;
        std::swap(m_heap[i], m_heap[parent]);
        m_edges[m_heap[i]].heapIndex = static_cast<std::int64_t>(i);
        m_edges[m_heap[parent]].heapIndex = static_cast<std::int64_t>(parent);
        i = parent;
    }
}

void Generation::SiftDown(std::size_t i) {
    for (;;) {
        const std::size_t l = 2 * i + 1, r = l + 1;
        std::size_t best = i;
        if (l < m_heap.size() && Less(m_heap[l], m_heap[best]))
            best = l;
        if (r < m_heap.size() && Less(m_heap[r], m_heap[best]))
            best = r;
        if (best == i)
            return;
        std::swap(m_heap[i], m_heap[best]);
        m_edges[m_heap[i]].heapIndex = static_cast<std::int64_t>(i);
        m_edges[m_heap[best]].heapIndex = static_cast<std::int64_t>(best);
        i = best;
    }
}

// An edge already queued is taken out first, so it never appears twice. The cost must be set
// before the call and left alone while the edge is queued, or the heap order no longer holds.
void Generation::Push(std::uint32_t e) {
    Remove(e);
    m_edges[e].order = m_queueOrder++;
    m_heap.push_back(e);
    m_edges[e].heapIndex = static_cast<std::int64_t>(m_heap.size() - 1);
    SiftUp(m_heap.size() - 1);
}

void Generation::Remove(std::uint32_t e) {
    const std::int64_t at = m_edges[e].heapIndex;
    if (at < 0)
        return;
    const auto i = static_cast<std::size_t>(at);
    m_edges[e].heapIndex = -1;
    if (i == m_heap.size() - 1) {
        m_heap.pop_back();
        return;
    }
    // The last entry fills the hole. It may belong higher or lower than that, so both directions
    // are tried, and at most one of them moves anything.
    m_heap[i] = m_heap.back();
    m_heap.pop_back();
    m_edges[m_heap[i]].heapIndex = static_cast<std::int64_t>(i);
    SiftUp(i);
    SiftDown(static_cast<std::size_t>(m_edges[m_heap[i]].heapIndex));
}

std::uint32_t Generation::Pop() {
    const std::uint32_t top = m_heap.front();
    Remove(top);
    return top;
}

void Generation::Setup() {
    const std::uint32_t n = m_in.positionCount;
    m_vertices.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        m_vertices[i].position = {m_in.positions[3 * i], m_in.positions[3 * i + 1], m_in.positions[3 * i + 2]};
    if ((m_params.flags & IFX_MRM_PROTECTED) && m_params.protectedCount && m_params.protectedPositions)
        for (std::uint32_t k = 0; k < m_params.protectedCount; ++k)
            m_vertices[m_params.protectedPositions[k]].flags |= kProtected;

    m_faces.resize(m_in.faceCount);
    if (m_attributes)
        m_attrs.assign(m_in.faceAttributes.begin(), m_in.faceAttributes.begin() + m_in.faceCount);
    for (std::uint32_t f = 0; f < m_in.faceCount; ++f) {
        Face& face = m_faces[f];
        for (int c = 0; c < 3; ++c)
            face.corner[c] = m_in.faces[std::size_t{f} * 3 + static_cast<std::size_t>(c)];
        const double area = 0.5 * Length(FaceCross(face.corner[0], face.corner[1], face.corner[2]));
        // Faces below a pixel at the export's scale are never part of the output.
        if (!(area > kLeftOutArea)) {
            // The face gets no edges, so a position used by such faces alone keeps hadEdge false
            // and is left out as well, unless the proximity pass joins it to another. The negated
            // test also drops faces whose area is NaN.
            face.alive = false;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t e = FindOrMake(face.corner[c], face.corner[(c + 1) % 3]);
            m_edges[e].faces.push_back(f);
            m_vertices[face.corner[c]].faces.push_back(f);
            ++m_vertices[face.corner[c]].liveFaces;
        }
    }
}

// Marks the ends of edges where the material or the texture changes, which ComputeCost then
// prefers to keep. Only the first two faces of an edge are compared, and edges with fewer are
// skipped.
void Generation::ClassifyEdges() {
    for (Edge& e : m_edges) {
        if (e.faces.size() < 2)
            continue;
        const std::uint32_t f0 = e.faces[0], f1 = e.faces[1];
        if (m_attrs[f0].material != m_attrs[f1].material) {
            e.materialBorder = true;
            m_vertices[e.v[0]].flags |= kBoundary;
            m_vertices[e.v[1]].flags |= kBoundary;
            continue;
        }
        bool agree = false;
        if (m_textured) {
            agree = true;
            for (std::uint32_t v : e.v) {
                const std::uint32_t t0 = m_attrs[f0].texCoords[CornerOf(f0, v)];
                const std::uint32_t t1 = m_attrs[f1].texCoords[CornerOf(f1, v)];
                // Values are compared, not indices: two entries with the same coordinates do not
                // make a seam.
                if (m_in.texCoords[2 * std::size_t{t0}] != m_in.texCoords[2 * std::size_t{t1}] ||
                    m_in.texCoords[2 * std::size_t{t0} + 1] != m_in.texCoords[2 * std::size_t{t1} + 1])
                    agree = false;
            }
        }
        if (!agree) {
            m_vertices[e.v[0]].flags |= kSeam;
            m_vertices[e.v[1]].flags |= kSeam;
        }
    }
}

// Tries the collapse without doing it: the faces of the vertex to be removed that would survive
// are rebuilt with the survivor in its place. The edge is refused if one of them falls below the
// area limit or turns over. Faces that hold both ends are passed over, as they disappear anyway.
bool Generation::Check(std::uint32_t edge) {
    Edge& e = m_edges[edge];
    const std::uint32_t s = e.keepFirst ? e.v[0] : e.v[1];
    const std::uint32_t r = e.keepFirst ? e.v[1] : e.v[0];
    LiveFaces(r, &m_scratch);
    const bool zTest = (m_in.contents & IFX_IMESH_NORMAL_Z_TEST) != 0;
    for (std::uint32_t f : m_scratch) {
        if (FaceHas(f, s))
            continue;
        std::uint32_t c[3] = {m_faces[f].corner[0], m_faces[f].corner[1], m_faces[f].corner[2]};
        Vec3 before = FaceCross(c[0], c[1], c[2]);
        for (std::uint32_t& k : c)
            if (k == r)
                k = s;
        Vec3 after = FaceCross(c[0], c[1], c[2]);
        if (!(0.5 * Length(after) >= kDegenerateArea)) {
            e.state = 2;
            return false;
        }
        Unit(&before);
        Unit(&after);
        // With the z test the new normal must point up, whatever it was before. Otherwise it may
        // turn by just under 90 degrees: a dot product of 0.5 passes, while 0 or less is refused.
        if (zTest ? !(after.z > 0) : Dot(before, after) < 0.001) {
            e.state = 1;
            return false;
        }
    }
    return true;
}

// Gives the corners at a vertex new normals after a collapse changed its faces. The faces are put
// in fan order and split into groups at creases, and each group takes the input normal nearest to
// its mean. Corners whose index changes are logged so that the step can be undone. Faces without a
// usable normal are passed over and keep what they had.
void Generation::UpdateNormals(std::uint32_t vertex, std::vector<ChangeUpdate>* updates) {
    // Only the first faces count, so a vertex of high valence is not walked
    // whole for every collapse next to it.
    Vertex& v = m_vertices[vertex];
    // Stale entries are cleared only once they clearly outnumber the live ones: with 10 live faces
    // the list is compacted when it has more than 36 entries. Compacting keeps the order, so the
    // fan below comes out the same.
    if (v.faces.size() > 2 * std::size_t{v.liveFaces} + 16) {
        std::vector<std::uint32_t> live;
        LiveFaces(vertex, &live);
    }
    std::vector<std::uint32_t> faces;
    std::vector<Vec3> normals;
    for (std::uint32_t f : v.faces) {
        if (faces.size() == kFanLimit)
            break;
        if (!m_faces[f].alive || !FaceHas(f, vertex))
            continue;
        const Face& face = m_faces[f];
        const Vec3& p1 = m_vertices[face.corner[1]].position;
        const Vec3& p2 = m_vertices[face.corner[2]].position;
        if (p1.x == p2.x && p1.y == p2.y && p1.z == p2.z)
            continue;
        Vec3 n = FaceCross(face.corner[0], face.corner[1], face.corner[2]);
        if (!Unit(&n))
            continue;
        faces.push_back(f);
        normals.push_back(n);
    }
    const std::size_t k = faces.size();
    if (k == 0)
        return;
    // Fan order: each next face shares an edge with the previous one (the
    // first such face not yet taken), else it is the last face not yet taken.
    // Faces around the vertex share an edge when they share another corner.
    std::vector<std::pair<std::uint32_t, std::size_t>> byCorner;
    byCorner.reserve(2 * k);
    for (std::size_t i = 0; i < k; ++i)
        for (std::uint32_t c : m_faces[faces[i]].corner)
            if (c != vertex)
                byCorner.push_back({c, i});
    // Sorted by corner and then by face index, so the faces at one corner lie together and the
    // first untaken one found has the lowest index.
    std::sort(byCorner.begin(), byCorner.end());
    std::vector<std::size_t> order{0};
    std::vector<bool> taken(k, false);
    taken[0] = true;
    std::size_t lastUntaken = k;
    while (order.size() < k) {
        std::size_t next = k;
        for (std::uint32_t c : m_faces[faces[order.back()]].corner) {
            if (c == vertex)
                continue;
            auto it = std::lower_bound(byCorner.begin(), byCorner.end(), std::make_pair(c, std::size_t{0}));
            for (; it != byCorner.end() && it->first == c; ++it)
                if (!taken[it->second]) {
                    next = std::min(next, it->second);
                    break;
                }
        }
        // No neighbour is left, so a new strip starts at the highest untaken index. One exists
        // because order is still shorter than k, and lastUntaken only moves down, which keeps the
        // search linear over the whole loop.
        if (next == k) {
            while (lastUntaken > 0 && taken[lastUntaken - 1])
                --lastUntaken;
            next = lastUntaken - 1;
        }
        taken[next] = true;
        order.push_back(next);
    }
    // Groups break where neighbouring faces differ by more than the crease.
    std::vector<bool> breaks(k);
    std::size_t firstBreak = k;
    for (std::size_t i = 0; i < k; ++i) {
        double d = Dot(normals[order[i]], normals[order[(i + k - 1) % k]]);
        // Nearly perpendicular faces count as exactly perpendicular, and Run rounds the threshold
        // the same way. With a crease of 90 degrees both are 0, and 0 > 0 fails, so a right angle
        // breaks in spite of rounding errors.
        if (std::fabs(d) < 0.05)
            d = 0;
        breaks[i] = !(d > m_creaseThreshold);
        if (breaks[i] && firstBreak == k)
            firstBreak = i;
    }
    // Starting at a break keeps a group that wraps past the end in one piece: with six faces and
    // breaks at 2 and 5, the groups are 2, 3, 4 and 5, 0, 1. Without a break the whole fan is one
    // group.
    const std::size_t start = firstBreak == k ? 0 : firstBreak;
    std::size_t i = 0;
    while (i < k) {
        std::vector<std::size_t> group{order[(start + i) % k]};
        ++i;
        while (i < k && !breaks[(start + i) % k]) {
            group.push_back(order[(start + i) % k]);
            ++i;
        }
        Vec3 mean;
        for (std::size_t g : group) {
            mean.x += normals[g].x;
            mean.y += normals[g].y;
            mean.z += normals[g].z;
        }
        const double count = static_cast<double>(group.size());
        std::uint32_t nearest = 0;
        // Choosing among the input normals means that no new ones have to be stored; if none is
        // found, the group keeps its old ones.
        if (!m_grid.Nearest(static_cast<float>(mean.x / count), static_cast<float>(mean.y / count),
                            static_cast<float>(mean.z / count), &nearest))
            continue;
        for (std::size_t g : group) {
            const std::uint32_t f = faces[g];
            const int c = CornerOf(f, vertex);
            const std::uint32_t old = m_attrs[f].normals[c];
            if (old == nearest)
                continue;
            m_attrs[f].normals[c] = nearest;
            updates->push_back({f, 4u + static_cast<std::uint32_t>(c), nearest, old});
        }
    }
}

// Moves the removed vertex r into the survivor s and logs what is needed to undo it. The order
// matters: corners move first, then texture coordinates while the removed faces still hold both
// ends, then those faces leave their edges while Find can still reach them, and only then do r's
// edges pass to s. The edge and its neighbours must already be out of the heap, because their ends
// change here.
void Generation::Collapse(std::uint32_t edge) {
    Edge& e = m_edges[edge];
    const std::uint32_t s = e.keepFirst ? e.v[0] : e.v[1];
    const std::uint32_t r = e.keepFirst ? e.v[1] : e.v[0];
    Change change;
    change.removed = r;
    change.survivor = s;
    // The faces of the edge go first; they come back with this change.
    // Sets, not searches of the lists: many faces on one edge (copies of a
    // face) would make each collapse quadratic.
    std::vector<std::uint32_t> edgeFaces;
    std::unordered_set<std::uint32_t> onEdge;
    for (std::uint32_t f : e.faces)
        if (m_faces[f].alive && onEdge.insert(f).second)
            edgeFaces.push_back(f);
    change.faces = edgeFaces;

    std::vector<std::uint32_t> remaining;
    LiveFaces(r, &remaining);
    remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                   [&](std::uint32_t f) { return onEdge.count(f) != 0; }),
                    remaining.end());

    // Corners of R move to S.
    std::vector<int> cornerAtR(remaining.size());
    double error = 0;
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        const std::uint32_t f = remaining[i];
        const int c = CornerOf(f, r);
        // Once the corner holds s it can no longer be found by r, and the texture step still needs
        // it.
        cornerAtR[i] = c;
        m_faces[f].corner[c] = s;
        change.updates.push_back({f, 1u + static_cast<std::uint32_t>(c), s, r});
        if (m_params.errorArray) {
            Vec3 n = FaceCross(m_faces[f].corner[0], m_faces[f].corner[1], m_faces[f].corner[2]);
            if (Unit(&n)) {
                // The error of a step is the largest distance from the removed position to the
                // planes of the faces that closed over it. Without such faces the distance between
                // the two positions is used instead.
                const double d = -Dot(n, m_vertices[m_faces[f].corner[0]].position);
                error = std::max(error, std::fabs(Dot(n, m_vertices[r].position) + d));
            }
        }
    }
    if (m_params.errorArray && remaining.empty())
        error = Length(m_vertices[r].position - m_vertices[s].position);

    // Texture coordinates at R follow a removed face of the same material
    // whose coordinate at R matches.
    if (m_attributes && m_textured) {
        // A removed face shows how the texture runs along the edge: if it has index 4 at r and 9
        // at s, a remaining face of the same material with equal coordinates at r takes 9. The
        // first match wins, and without one the old index stays.
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            const std::uint32_t f = remaining[i];
            const int c = cornerAtR[i];
            const std::uint32_t old = m_attrs[f].texCoords[c];
            for (std::uint32_t g : edgeFaces) {
                if (m_attrs[g].material != m_attrs[f].material)
                    continue;
                const std::uint32_t tg = m_attrs[g].texCoords[CornerOf(g, r)];
                if (m_in.texCoords[2 * std::size_t{tg}] != m_in.texCoords[2 * std::size_t{old}] ||
                    m_in.texCoords[2 * std::size_t{tg} + 1] != m_in.texCoords[2 * std::size_t{old} + 1])
                    continue;
                const std::uint32_t now = m_attrs[g].texCoords[CornerOf(g, s)];
                m_attrs[f].texCoords[c] = now;
                change.updates.push_back({f, 7u + static_cast<std::uint32_t>(c), now, old});
                break;
            }
        }
    }

    // Remove the edge's faces: each from the lists of its own edges, one
    // pass over each list.
    std::unordered_map<std::int64_t, std::unordered_set<std::uint32_t>> leaving;
    for (std::uint32_t f : edgeFaces)
        for (int c = 0; c < 3; ++c) {
            const std::int64_t id = Find(m_faces[f].corner[c], m_faces[f].corner[(c + 1) % 3]);
            if (id >= 0)
                leaving[id].insert(f);
        }
    for (const auto& [id, faces] : leaving) {
        std::vector<std::uint32_t>& list = m_edges[static_cast<std::size_t>(id)].faces;
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](std::uint32_t f) { return faces.count(f) != 0; }),
            list.end());
    }
    // The corners of a dead face are left as they are, because Finish writes the face out from
    // them.
    for (std::uint32_t f : edgeFaces) {
        m_faces[f].alive = false;
        for (std::uint32_t v : m_faces[f].corner)
            --m_vertices[v].liveFaces;
        m_removedFaces.push_back(f);
    }
    // Must come before r's edges are collected, or this edge would be moved too and join s to
    // itself.
    e.alive = false;
    e.faces.clear();

    // R's edges move to S; a second edge to the same vertex merges into the first.
    std::vector<std::uint32_t> edgesOfR;
    LiveEdges(r, &edgesOfR);
    for (std::uint32_t id : edgesOfR) {
        const std::uint32_t x = Other(m_edges[id], r);
        const std::int64_t existing = Find(s, x);
        if (existing >= 0 && static_cast<std::uint32_t>(existing) != id) {
            // When r and s have a common neighbour x, the edges r-x and s-x become one. The kept
            // edge takes over the faces of both, without listing a face twice, and is a material
            // border if either was.
            Edge& keep = m_edges[static_cast<std::size_t>(existing)];
            std::unordered_set<std::uint32_t> kept(keep.faces.begin(), keep.faces.end());
            for (std::uint32_t f : m_edges[id].faces)
                if (kept.insert(f).second)
                    keep.faces.push_back(f);
            keep.materialBorder = keep.materialBorder || m_edges[id].materialBorder;
            Remove(id);
            m_edges[id].alive = false;
            m_edges[id].faces.clear();
        } else {
            Edge& moved = m_edges[id];
            (moved.v[0] == r ? moved.v[0] : moved.v[1]) = s;
            m_vertices[s].edges.push_back(id);
        }
    }
    for (std::uint32_t f : remaining) {
        m_vertices[s].faces.push_back(f);
        ++m_vertices[s].liveFaces;
    }
    m_vertices[r].edges.clear();
    m_vertices[r].faces.clear();
    m_vertices[r].liveFaces = 0;
    m_vertices[r].removed = true;

    if (m_trackNormals) {
        UpdateNormals(s, &change.updates);
        std::vector<std::uint32_t> others;
        for (std::uint32_t f : remaining)
            for (std::uint32_t v : m_faces[f].corner)
                if (v != s && std::find(others.begin(), others.end(), v) == others.end())
                    others.push_back(v);
        for (std::uint32_t v : others)
            UpdateNormals(v, &change.updates);
    }

    m_vertices[s].error.Add(m_vertices[r].error);
    // Entries follow the order of removal and start at index 1, one for each change, so the array
    // needs room for up to positionCount + 1 floats.
    if (m_params.errorArray)
        m_params.errorArray[m_changes.size() + 1] = static_cast<float>(error);
    m_changes.push_back(std::move(change));
}

bool Generation::Run(GenerationResult* out) {
    m_attributes = (m_in.contents & IFX_IMESH_ATTRIBUTES) != 0;
    m_textured = m_attributes && m_in.texCoordCount > 0;
    float crease = (m_params.flags & IFX_MRM_CREASE_ANGLE) ? m_params.creaseAngle : 75.0f;
    // Negative angles and NaN become 0. The default of 75 gives a threshold of about 0.26, so
    // faces 60 degrees apart (0.5) share a normal and faces 80 degrees apart (0.17) do not.
    if (!(crease >= 0.0f))
        crease = 0.0f;
    crease = std::min(crease, 180.0f);
    m_creaseThreshold = std::cos(static_cast<double>(crease) * 0.017453292);
    if (std::fabs(m_creaseThreshold) < 0.05)
        m_creaseThreshold = 0;
    const std::int32_t normalMode = (m_params.flags & IFX_MRM_NORMAL_MODE) ? m_params.normalMode : 1;
    m_trackNormals = normalMode == 1 && m_attributes && m_in.normalCount > 0;
    if (m_trackNormals)
        m_grid.Build(m_in.normals.data(), m_in.normalCount);

    // Area costs need at least two materials. A count of 0 uses them from the start, 100 switches
    // after the hundredth collapse, and a negative count never does.
    if ((m_params.flags & IFX_MRM_AREA_MODE) && m_params.areaModeAfter >= 0 && m_in.materialCount >= 2)
        m_areaAfter = m_params.areaModeAfter;
    m_areaMode = m_areaAfter == 0;
    Setup();
    if ((m_params.flags & IFX_MRM_MERGE_DISTANCE) && m_params.mergeDistance >= 0.0f) {
        const bool anyParts = (m_params.flags & IFX_MRM_MERGE_ANY_PARTS) && m_params.mergeAnyParts;
        const std::int32_t interval = (m_params.flags & IFX_MRM_PROGRESS_INTERVAL) ? m_params.progressInterval : 1000;
        // Runs after Setup because it reads the vertex tables, and before the queue is filled so
        // that the edges it adds are costed with the rest.
        CIFXProximityPass::Run(*this, m_params.mergeDistance, anyParts, m_params.progressCallback, interval);
    }
    if (m_stop.load())
        return false;
    Progress(-1);

    // Error matrices: the planes of a vertex's faces, and steep walls along
    // its border edges.
    std::vector<Quadric> facePlanes(m_faces.size());
    for (std::uint32_t f = 0; f < m_faces.size(); ++f) {
        if (!m_faces[f].alive)
            continue;
        const Face& face = m_faces[f];
        const Vec3& p0 = m_vertices[face.corner[0]].position;
        const Vec3& p1 = m_vertices[face.corner[1]].position;
        const Vec3& p2 = m_vertices[face.corner[2]].position;
        Vec3 n = Cross(p2 - p0, p2 - p1);
        if (!Unit(&n))
            continue;
        facePlanes[f].AddPlane(n.x, n.y, n.z, -Dot(n, p0), 1.0);
    }
    // An edge with a single face gets a plane that holds the edge and stands upright on the face,
    // with weight 3. For a face in z = 0 with its border along the x axis this is y = 0: moving a
    // border vertex 2 units inwards adds 3 * 4 = 12, while sliding it along the border adds
    // nothing.
    for (Edge& e : m_edges) {
        if (e.faces.size() != 1)
            continue;
        const std::uint32_t f = e.faces[0];
        const Face& face = m_faces[f];
        const Vec3& a = m_vertices[e.v[0]].position;
        const Vec3& b = m_vertices[e.v[1]].position;
        Vec3 n = FaceCross(face.corner[0], face.corner[1], face.corner[2]);
        const int ca = CornerOf(f, e.v[0]);
        const bool aToB = face.corner[(ca + 1) % 3] == e.v[1];
        Vec3 dir = aToB ? a - b : b - a;
        if (!Unit(&n) || !Unit(&dir))
            continue;
        Vec3 wall = Cross(n, dir);
        if (!Unit(&wall))
            continue;
        e.boundary.AddPlane(wall.x, wall.y, wall.z, -Dot(wall, a), 3.0);
        e.hasBoundary = true;
    }
    for (std::uint32_t v = 0; v < m_vertices.size(); ++v) {
        Vertex& vertex = m_vertices[v];
        bool border = false;
        for (std::uint32_t e : vertex.edges)
            if (m_edges[e].faces.size() == 1)
                border = true;
        vertex.flags = border ? (vertex.flags | kBoundary) : (vertex.flags & ~kBoundary);
        for (std::uint32_t f : vertex.faces)
            vertex.error.Add(facePlanes[f]);
        for (std::uint32_t e : vertex.edges)
            if (m_edges[e].hasBoundary && (m_edges[e].materialBorder || m_edges[e].faces.size() == 1))
                vertex.error.Add(m_edges[e].boundary);
    }
    // Has to follow the loop above, which clears kBoundary on vertices away from open borders and
    // would wipe the material borders set here.
    if (m_attributes)
        ClassifyEdges();
    for (std::uint32_t e = 0; e < m_edges.size(); ++e) {
        ComputeCost(m_edges[e]);
        Push(e);
    }

    const std::int64_t interval =
        std::max<std::int64_t>((m_params.flags & IFX_MRM_PROGRESS_INTERVAL) ? m_params.progressInterval : 1000, 1);
    std::int64_t pendingSurvivor = -1;
    std::size_t refusals = 0;
    std::vector<std::uint32_t> around;
    while (!m_heap.empty()) {
        const std::size_t queued = m_heap.size();
        const std::uint32_t id = Pop();
        // A refused edge goes back behind the ordinary ones and is tried again later. When as many
        // in a row are refused as there are edges queued, the edge at hand is collapsed all the
        // same, or the loop would never end: with three edges, two refusals are honoured and the
        // third is not.
        if (!Check(id) && refusals + 1 < queued) {
            ++refusals;
            m_edges[id].cost = std::max(m_edges[id].cost, kRefusedCost);
            Push(id);
            continue;
        }
        refusals = 0;
        const Edge& e = m_edges[id];
        const std::uint32_t s = e.keepFirst ? e.v[0] : e.v[1];
        const std::uint32_t r = e.keepFirst ? e.v[1] : e.v[0];
        // The collapse changes the ends, faces and costs of these edges, so they leave the heap
        // while their stored cost still matches their place in it.
        for (std::uint32_t v : {s, r}) {
            LiveEdges(v, &around);
            for (std::uint32_t other : around)
                if (other != id)
                    Remove(other);
        }
        Collapse(id);
        LiveEdges(s, &around);
        // With no edges left, the connected part around s is used up, and s leaves as a change of
        // its own. Marking it removed keeps the final sweep from logging it twice.
        if (around.empty()) {
            Change alone;
            alone.removed = alone.survivor = s;
            m_vertices[s].removed = true;
            if (m_params.errorArray)
                m_params.errorArray[m_changes.size() + 1] = 0.0f;
            m_changes.push_back(std::move(alone));
            if (pendingSurvivor == static_cast<std::int64_t>(s))
                pendingSurvivor = -1;
        } else {
            pendingSurvivor = s;
        }
        for (std::uint32_t other : around) {
            Edge& edge = m_edges[other];
            ComputeCost(edge);
            // An edge without faces may hold a point that has no faces either. Such an edge gets
            // cost 0, and keepFirst is set so that the bare end goes: for k = 0 it is false and
            // v[0] is removed.
            if (edge.faces.empty()) {
                for (int k = 0; k < 2; ++k) {
                    const Vertex& v = m_vertices[edge.v[k]];
                    if (v.liveFaces == 0 && !(v.flags & kProtected)) {
                        edge.cost = 0;
                        edge.keepFirst = k == 1;
                        break;
                    }
                }
            }
            Push(other);
        }
        // After the given number of collapses the costs turn to areas per
        // material: every queued edge is costed again.
        if (!m_areaMode && m_areaAfter >= 0 && ++m_collapses >= m_areaAfter) {
            m_areaMode = true;
            // A copy, since Remove reorders m_heap. The edges come out before the first cost
            // changes, as the heap is valid only for the costs it was built with. Sorting by edge
            // number makes the order among equal costs independent of the heap's layout.
            std::vector<std::uint32_t> queued(m_heap);
            std::sort(queued.begin(), queued.end());
            for (std::uint32_t q : queued)
                Remove(q);
            for (std::uint32_t q : queued) {
                ComputeCost(m_edges[q]);
                Push(q);
            }
        }
        // Within this loop the stop flag is read only on the reporting steps, so a smaller
        // interval also means a quicker answer to Stop. The counter carries on from earlier
        // generations, so the first report need not come with the first collapse.
        const std::uint64_t step = g_progressSteps++;
        if (step == 0 || step % static_cast<std::uint64_t>(interval) == 0) {
            Progress(static_cast<std::int64_t>(m_heap.size()));
            if (m_stop.load())
                return false;
        }
    }
    if (m_stop.load())
        return false;
    // The pending survivor leaves last; so does any vertex still standing.
    std::vector<std::uint32_t> left;
    if (pendingSurvivor >= 0)
        left.push_back(static_cast<std::uint32_t>(pendingSurvivor));
    for (std::uint32_t v = 0; v < m_vertices.size(); ++v)
        left.push_back(v);
    // The pending vertex is listed again in the sweep, and the removed flag makes the second visit
    // do nothing. Positions that never had an edge are not logged and end with order -1.
    for (std::uint32_t v : left) {
        if (!m_vertices[v].hadEdge || m_vertices[v].removed)
            continue;
        Change alone;
        alone.removed = alone.survivor = v;
        m_vertices[v].removed = true;
        if (m_params.errorArray)
            m_params.errorArray[m_changes.size() + 1] = 0.0f;
        m_changes.push_back(std::move(alone));
    }
    Finish(out);
    return true;
}

// Turns the log into the output. Numbering is the reverse of removal: if positions leave in the
// order 3, 1, 0, 2, then 2 becomes 0, 0 becomes 1, 1 becomes 2 and 3 stays 3. A mesh with n
// positions then uses the numbers 0 to n - 1, and one step down always drops the last of them.
void Generation::Finish(GenerationResult* out) {
    const std::uint32_t n = m_in.positionCount;
    const auto changeCount = static_cast<std::uint32_t>(m_changes.size());
    std::reverse(m_changes.begin(), m_changes.end());
    out->positionOrder.assign(n, -1);
    for (std::uint32_t k = 0; k < changeCount; ++k)
        out->positionOrder[m_changes[k].removed] = static_cast<std::int32_t>(k);
    out->faceOrder.assign(m_in.faceCount, -1);
    // Reversing the faces as a whole keeps those of one change together: the block of change k
    // directly follows that of change k - 1, which the face cursor in renumber depends on.
    std::reverse(m_removedFaces.begin(), m_removedFaces.end());
    const auto faceCount = static_cast<std::uint32_t>(m_removedFaces.size());
    for (std::uint32_t k = 0; k < faceCount; ++k)
        out->faceOrder[m_removedFaces[k]] = static_cast<std::int32_t>(k);
    const auto pos = [&](std::uint32_t old) { return static_cast<std::uint32_t>(out->positionOrder[old]); };
    const auto face = [&](std::uint32_t old) { return static_cast<std::uint32_t>(out->faceOrder[old]); };

    Imesh& mesh = out->mesh;
    mesh.name = m_in.name;
    mesh.contents = m_in.contents;
    mesh.materialCount = m_in.materialCount;
    mesh.positionCount = changeCount;
    mesh.faceCount = faceCount;
    mesh.positions.resize(std::size_t{changeCount} * 3);
    for (std::uint32_t k = 0; k < changeCount; ++k)
        std::copy_n(&m_in.positions[std::size_t{m_changes[k].removed} * 3], 3, &mesh.positions[std::size_t{k} * 3]);
    mesh.faces.resize(std::size_t{faceCount} * 3);
    if (m_attributes)
        mesh.faceAttributes.resize(faceCount);
    // Faces are written with the corners and attributes they had when they vanished, which is
    // their state at the lowest resolution that shows them. The replay further down brings them to
    // full detail.
    for (std::uint32_t k = 0; k < faceCount; ++k) {
        const std::uint32_t old = m_removedFaces[k];
        for (int c = 0; c < 3; ++c)
            mesh.faces[std::size_t{k} * 3 + static_cast<std::size_t>(c)] = pos(m_faces[old].corner[c]);
        if (m_attributes)
            mesh.faceAttributes[k] = m_attrs[old];
    }

    ChangeList& list = out->changes;
    list.changeCount = changeCount;
    list.faceCount = faceCount;
    list.changes.resize(changeCount);
    for (std::uint32_t k = 0; k < changeCount; ++k) {
        Change& c = m_changes[k];
        ResolutionChange& rc = list.changes[k];
        rc.removedPosition = pos(c.removed);
        rc.survivorPosition = pos(c.survivor);
        rc.facesAdded = static_cast<std::uint32_t>(c.faces.size());
        rc.updates = std::move(c.updates);
        for (ChangeUpdate& u : rc.updates) {
            u.face = face(u.face);
            if (u.code >= 1 && u.code <= 3) {
                u.lowValue = pos(u.lowValue);
                u.highValue = pos(u.highValue);
            }
        }
        rc.updateCount = static_cast<std::uint32_t>(rc.updates.size());
    }

    // Normals and texture coordinates are numbered in order of first use, so
    // that each resolution uses a prefix of the arrays.
    const auto renumber = [&](std::uint32_t count, std::uint32_t firstCode, auto cornerValues, auto added,
                              std::vector<std::uint32_t>* usedOrder) {
        // Walks the changes from coarse to fine and gives a value its new number on first sight.
        // If the first change uses normals 7, 7 and 3, they become 0, 0 and 1, usedOrder holds 7
        // and 3, and the change adds 2. An index outside the array is left alone.
        std::vector<std::int64_t> map(count, -1);
        std::uint32_t next = 0;
        const auto use = [&](std::uint32_t& value) {
            if (value >= count)
                return;
            if (map[value] < 0) {
                map[value] = next++;
                usedOrder->push_back(value);
            }
            value = static_cast<std::uint32_t>(map[value]);
        };
        std::uint32_t faceCursor = 0;
        for (ResolutionChange& rc : list.changes) {
            const std::uint32_t before = next;
            for (std::uint32_t f = faceCursor; f < faceCursor + rc.facesAdded; ++f)
                for (int c = 0; c < 3; ++c)
                    use(cornerValues(mesh.faceAttributes[f])[c]);
            faceCursor += rc.facesAdded;
            for (ChangeUpdate& u : rc.updates)
                if (u.code >= firstCode && u.code < firstCode + 3) {
                    use(u.lowValue);
                    use(u.highValue);
                }
            added(rc) = next - before;
        }
        return next;
    };
    if (m_trackNormals) {
        std::vector<std::uint32_t> used;
        list.normalCount = renumber(
            m_in.normalCount, 4, [](ImeshFaceAttributes& a) { return a.normals; },
            [](ResolutionChange& rc) -> std::uint32_t& { return rc.normalsAdded; }, &used);
        mesh.normalCount = list.normalCount;
        mesh.normals.resize(std::size_t{mesh.normalCount} * 3);
        for (std::size_t k = 0; k < used.size(); ++k)
            std::copy_n(&m_in.normals[std::size_t{used[k]} * 3], 3, &mesh.normals[k * 3]);
    }
    if (m_textured) {
        std::vector<std::uint32_t> used;
        list.texCoordCount = renumber(
            m_in.texCoordCount, 7, [](ImeshFaceAttributes& a) { return a.texCoords; },
            [](ResolutionChange& rc) -> std::uint32_t& { return rc.texCoordsAdded; }, &used);
        mesh.texCoordCount = list.texCoordCount;
        mesh.texCoords.resize(std::size_t{mesh.texCoordCount} * 2);
        for (std::size_t k = 0; k < used.size(); ++k)
            std::copy_n(&m_in.texCoords[std::size_t{used[k]} * 2], 2, &mesh.texCoords[k * 2]);
    }
    const std::int32_t normalMode = (m_params.flags & IFX_MRM_NORMAL_MODE) ? m_params.normalMode : 1;
    if (!m_trackNormals && m_attributes && m_in.normalCount > 0 && normalMode != 0) {
        // Normals kept as they are: all of them arrive with the first change.
        mesh.normalCount = list.normalCount = m_in.normalCount;
        mesh.normals = m_in.normals;
        mesh.normals.resize(std::size_t{m_in.normalCount} * 3);
        if (!list.changes.empty())
            list.changes[0].normalsAdded = m_in.normalCount;
    }

    // Build the full resolution from nothing.
    mesh.positionCount = mesh.faceCount = mesh.normalCount = mesh.texCoordCount = 0;
    for (const ResolutionChange& rc : list.changes)
        IFXApplyChange(&mesh, rc, true);

    // Runs after the replay because the sums need the faces at full detail. Faces without area add
    // nothing, and a position whose sum has no direction gets (0, 0, 1).
    if (normalMode == 0) {
        // One normal per position: the mean of its faces' unit normals.
        std::vector<Vec3> sums(mesh.positionCount);
        for (std::uint32_t f = 0; f < mesh.faceCount; ++f) {
            const std::uint32_t* c = &mesh.faces[std::size_t{f} * 3];
            const auto p = [&](std::uint32_t i) {
                return Vec3{mesh.positions[3 * std::size_t{i}], mesh.positions[3 * std::size_t{i} + 1],
                            mesh.positions[3 * std::size_t{i} + 2]};
            };
            Vec3 nrm = Cross(p(c[1]) - p(c[0]), p(c[2]) - p(c[0]));
            if (!Unit(&nrm))
                continue;
            for (int k = 0; k < 3; ++k) {
                sums[c[k]].x += nrm.x;
                sums[c[k]].y += nrm.y;
                sums[c[k]].z += nrm.z;
            }
        }
        mesh.normals.assign(std::size_t{mesh.positionCount} * 3, 0.0f);
        for (std::uint32_t v = 0; v < mesh.positionCount; ++v) {
            Vec3 nrm = sums[v];
            if (!Unit(&nrm))
                nrm = {0, 0, 1};
            mesh.normals[3 * v] = static_cast<float>(nrm.x);
            mesh.normals[3 * v + 1] = static_cast<float>(nrm.y);
            mesh.normals[3 * v + 2] = static_cast<float>(nrm.z);
        }
        mesh.normalCount = list.normalCount = mesh.positionCount;
        mesh.contents |= IFX_IMESH_NORMAL_PER_POSITION;
        // Each corner's normal follows its position, at every resolution.
        if (!m_attributes) {
            mesh.faceAttributes.resize(mesh.faceCount);
            mesh.contents |= IFX_IMESH_ATTRIBUTES;
        }
        for (std::uint32_t f = 0; f < mesh.faceCount; ++f)
            for (int c = 0; c < 3; ++c)
                mesh.faceAttributes[f].normals[c] = mesh.faces[std::size_t{f} * 3 + static_cast<std::size_t>(c)];
        for (ResolutionChange& rc : list.changes) {
            rc.normalsAdded = 1;
            // The count is fixed before the loop because the list grows in it, and u is a copy
            // because the push may move the list. A position update with code 2 gains a twin with
            // code 5, so the normal index follows the position index at that corner.
            const std::size_t count = rc.updates.size();
            for (std::size_t i = 0; i < count; ++i) {
                ChangeUpdate u = rc.updates[i];
                if (u.code >= 1 && u.code <= 3) {
                    u.code += 3;
                    rc.updates.push_back(u);
                }
            }
            rc.updateCount = static_cast<std::uint32_t>(rc.updates.size());
        }
    }
}

// Checks an input mesh's sizes and indices before anything is built on it.
bool Acceptable(const Imesh& m, const MultiResolutionParams& p) {
    if (m.positionCount <= 2)
        return false;
    // The product is taken in size_t: in 32 bits 1431655766 * 3 would wrap to 2 and pass.
    if (m.positions.size() < std::size_t{m.positionCount} * 3 || m.faces.size() < std::size_t{m.faceCount} * 3)
        return false;
    for (std::size_t i = 0; i < std::size_t{m.faceCount} * 3; ++i)
        if (m.faces[i] >= m.positionCount)
            return false;
    if (m.contents & IFX_IMESH_ATTRIBUTES) {
        if (m.faceAttributes.size() < m.faceCount || m.normals.size() < std::size_t{m.normalCount} * 3 ||
            m.texCoords.size() < std::size_t{m.texCoordCount} * 2)
            return false;
        for (std::uint32_t f = 0; f < m.faceCount; ++f)
            for (int c = 0; c < 3; ++c) {
                const ImeshFaceAttributes& a = m.faceAttributes[f];
                // An index is tested only when its array has entries; with a count of 0 the values
                // are not used to look anything up.
                if (m.normalCount && a.normals[c] >= m.normalCount)
                    return false;
                if (m.texCoordCount && a.texCoords[c] >= m.texCoordCount)
                    return false;
            }
    }
    if (p.size < 4 || p.size > IFX_MRM_PARAMS_SIZE)
        return false;
    if ((p.flags & IFX_MRM_PROTECTED) && p.protectedCount) {
        if (p.protectedCount > m.positionCount || !p.protectedPositions)
            return false;
        for (std::uint32_t k = 0; k < p.protectedCount; ++k)
            if (p.protectedPositions[k] >= m.positionCount)
                return false;
    }
    if ((p.flags & IFX_MRM_ERROR_ARRAY) && !p.errorArray)
        return false;
    return true;
}

} // namespace

// Moves a mesh by one step. Going up, a change writes the high values and then raises the counts;
// going down, it lowers the counts and writes the low values. Changes must be applied in list
// order going up and in reverse going down, as each assumes the state its neighbour left.
void IFXApplyChange(Imesh* mesh, const ResolutionChange& change, bool up) {
    if (!up) {
        mesh->faceCount -= change.facesAdded;
        mesh->normalCount -= change.normalsAdded;
        mesh->texCoordCount -= change.texCoordsAdded;
        mesh->positionCount -= 1;
    }
    for (const ChangeUpdate& u : change.updates) {
        const std::uint32_t value = up ? u.highValue : u.lowValue;
        if (u.code < 1 || u.code > 9)
            continue;
        // Codes run from 1 to 3 for positions, 4 to 6 for normals and 7 to 9 for texture
        // coordinates, so code 8 gives corner (8 - 1) % 3 = 1.
        const std::uint32_t c = (u.code - 1) % 3;
        if (u.code <= 3) {
            // Bounds come from the array sizes, not the counts, since Finish replays the changes
            // with the counts starting at zero.
            if (std::size_t{u.face} * 3 + c < mesh->faces.size())
                mesh->faces[std::size_t{u.face} * 3 + c] = value;
        } else if (u.face < mesh->faceAttributes.size()) {
            (u.code <= 6 ? mesh->faceAttributes[u.face].normals : mesh->faceAttributes[u.face].texCoords)[c] = value;
        }
    }
    if (up) {
        mesh->faceCount += change.facesAdded;
        mesh->normalCount += change.normalsAdded;
        mesh->texCoordCount += change.texCoordsAdded;
        mesh->positionCount += 1;
    }
}

CIFXMRMAuthor::~CIFXMRMAuthor() = default;

IFXRESULT CIFXMRMAuthor::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_MRMAuthorInterface, static_cast<MRMAuthorInterface*>(this)},
                               {&IID_BaseInterface, static_cast<MRMAuthorInterface*>(this)}});
}

// Only raises a flag that the running generation looks at from time to time, so the work may go on
// for a while after the call returns. With nothing running it has no effect on a later Generate.
IFXRESULT CIFXMRMAuthor::Stop() {
    if (m_running.load())
        m_stop = true;
    return IFX_OK;
}

// Completes the parameters, runs one Generation and keeps the result in m_outputs. The pointer in
// out is borrowed and stays valid until FreeOutput or the end of this object. A null out returns
// success without any work; a stop, a lack of memory and bad input give IFX_E_UNDEFINED with a
// null result.
IFXRESULT CIFXMRMAuthor::Generate(const Imesh* mesh, const MultiResolutionParams* params, GenerationResult** out) {
    if (!out)
        return IFX_OK;
    *out = nullptr;
    if (!mesh)
        return IFX_E_UNDEFINED;
    MultiResolutionParams working;
    if (params)
        working = *params;
    if (!Acceptable(*mesh, working))
        return IFX_E_UNDEFINED;
    // A field whose flag is clear takes its default.
    const MultiResolutionParams defaults;
    const std::uint32_t flags = working.flags;
    if (!(flags & IFX_MRM_MERGE_DISTANCE))
        working.mergeDistance = defaults.mergeDistance;
    if (!(flags & IFX_MRM_MERGE_ANY_PARTS))
        working.mergeAnyParts = defaults.mergeAnyParts;
    if (!(flags & IFX_MRM_PROGRESS))
        working.progressCallback = nullptr;
    if (!(flags & IFX_MRM_PROGRESS_INTERVAL))
        working.progressInterval = defaults.progressInterval;
    working.progressInterval = std::max(working.progressInterval, 1);
    if (!(flags & IFX_MRM_PROTECTED)) {
        working.protectedCount = 0;
        working.protectedPositions = nullptr;
    }
    if (!(flags & IFX_MRM_AREA_MODE))
        working.areaModeAfter = defaults.areaModeAfter;
    if (!(flags & IFX_MRM_NORMAL_MODE))
        working.normalMode = defaults.normalMode;
    if (!(flags & IFX_MRM_CREASE_ANGLE))
        working.creaseAngle = defaults.creaseAngle;
    if (!(flags & IFX_MRM_ERROR_ARRAY))
        working.errorArray = nullptr;
    // A slot freed by FreeOutput is used again, lowest first.
    std::uint32_t handle = 0;
    // Walks the handles in rising order until one is skipped: with 0, 1 and 3 in use, the new
    // handle is 2.
    for (const auto& entry : m_outputs) {
        if (entry.first != handle)
            break;
        ++handle;
    }
    if (handle >= kGenerationSlots)
        return IFX_E_UNDEFINED;

    // Waits for a generation running on any author object, since the jitter cursor and step
    // counter are shared. The stop flag is cleared only once the lock is held, just before
    // m_running is raised.
    std::lock_guard<std::mutex> lock(g_generationLock);
    m_stop = false;
    m_running = true;
    bool ok = false;
    std::unique_ptr<GenerationResult> result;
    try {
        result = std::make_unique<GenerationResult>();
        result->handle = handle;
        Generation generation(*mesh, working, m_stop);
        ok = generation.Run(result.get());
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    m_running = false;
    m_stop = false;
    if (!ok)
        return IFX_E_UNDEFINED;
    *out = result.get();
    m_outputs.emplace(handle, std::move(result));
    return IFX_OK;
}

IFXRESULT CIFXMRMAuthor::FreeOutput(GenerationResult* result) {
    if (!result)
        return IFX_E_UNDEFINED;
    const auto it = m_outputs.find(result->handle);
    // The pointer must match as well as the handle, so a result from another author object with
    // the same handle is turned down. The handle is read from the result itself, which must
    // therefore still exist.
    if (it == m_outputs.end() || it->second.get() != result)
        return IFX_E_UNDEFINED;
    m_outputs.erase(it);
    return IFX_OK;
}
