#include "texture/CtxSimpleMeshPartitioner.h"

#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/kernel/CtxFaceReassigner.h"
#include "scene/kernel/CtxPatchFaces.h"
#include "scene/kernel/CtxPatchGrowthStep.h"
#include "scene/kernel/CtxPatchPair.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CqvTxEnergyUnfolder.h"
#include "texture/CqvTxUVPatch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <utility>
#include <vector>

namespace {

// A face being walked and the next of its neighbours to look at.
struct Frame {
    CqvFace* face;
    CqvCollection<CqvFace*> across;
    int next = 0;
};

Frame MakeFrame(CqvFace* face) {
    Frame frame{face, {}, 0};
    CtxPatchFaces::FacesAcrossEdges(face, frame.across);
    return frame;
}

// Depth first from the seed across edges, on an explicit stack (a deep flood
// would overflow the call stack): visit (face, position) says whether to go on
// from a listed face.
template <class PositionOf, class Visit>
void WalkAcrossEdges(CqvFace* seed, PositionOf positionOf, Visit visit) {
    std::vector<Frame> stack;
    stack.push_back(MakeFrame(seed));
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.across.GetCount()) {
            stack.pop_back();
            continue;
        }
        CqvFace* g = top.across[top.next++];
        const int position = positionOf(g);
        if (position >= 0 && visit(g, position))
            stack.push_back(MakeFrame(g));
    }
}

// An unfolder that only asks its conformal map; nobody watches it.
class TrialUnfolder : public CqvTxEnergyUnfolder {
public:
    using CqvTxEnergyUnfolder::CqvTxEnergyUnfolder;
    bool ContinueOrCancel() override { return true; }
    void Step() override {}
};

// Whether the faces, projected along their mean normal (in the mesh's own
// frame), lie side by side: every triangle of their fans turns the same
// way, and no point of a grid over the projection lies inside two of them.
// The grid is finer than the triangles, and it sees turns of a spiral that
// fall exactly on each other, where no edges cross. A map that fits the
// surface then exists; false when unsure.
//
// Lying flat is not enough: a region that projects flat only by squeezing
// steep faces (a strip around a limb's joint) may have no map near its own
// lengths and angles that does not overlap itself, and the unfolder keeps
// none beyond the bounds of the conformal map. So the projection must also
// be close to an isometry, whose conformal map stays close to it; the
// other charts are judged by their conformal map, at the cost of a sparse
// factorisation. Should a chart pass here wrongly, the layout flags it.
bool ProjectsCloseToIsometry(const CqvCollection<CqvFace*>& faces) {
    struct Triangle {
        double u[3], v[3];
    };
    std::vector<CqvVect3<double>> corners;
    std::vector<int> start(1, 0);
    CqvVect3<double> n(0.0, 0.0, 0.0);
    std::vector<CqvVertex*> vertices;
    for (int i = 0; i < faces.GetCount(); ++i) {
        vertices.clear();
        faces[i]->GetVerticesInto(vertices);
        // Newell's normal, by the right hand of the loop.
        for (std::size_t k = 0; k < vertices.size(); ++k) {
            const CqvVertex* p = vertices[k];
            const CqvVertex* r = vertices[(k + 1) % vertices.size()];
            n.x += (p->y - r->y) * (p->z + r->z);
            n.y += (p->z - r->z) * (p->x + r->x);
            n.z += (p->x - r->x) * (p->y + r->y);
            corners.emplace_back(p->x, p->y, p->z);
        }
        start.push_back(static_cast<int>(corners.size()));
    }
    n = CqvFace::UnitNormal(n);
    if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0)
        return false;
    CqvVect3<double> t =
        std::fabs(n.x) < 0.9 ? CqvVect3<double>(1, 0, 0).Cross(n) : CqvVect3<double>(0, 1, 0).Cross(n);
    t = t.Divide(std::sqrt(t.Dot(t)));
    const CqvVect3<double> s = n.Cross(t);
    std::vector<Triangle> triangles;
    double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    // Close to an isometry: an angle distortion of at most 1.04 on average
    // and 1.15 but on a hundredth of the surface (faces tilted by up to
    // about 30 degrees); a height field's slopes of 20 degrees give 1.03
    // and 1.07, a strip squeezed around a joint 1.07 and 1.2 or more.
    constexpr double kAngleMean = 1.04, kSteep = 1.15, kSteepShare = 0.01;
    // Area-weighted over the surface: the angle distortion (1 / cos of the
    // tilt, a projection's larger singular value over its smaller), its
    // share above the bound, Sander's L2 stretch; and the texture's area.
    double surface = 0.0, angles = 0.0, steep = 0.0, stretch = 0.0, texture = 0.0;
    for (int i = 0; i < faces.GetCount(); ++i)
        for (int k = start[static_cast<std::size_t>(i)] + 1; k + 1 < start[static_cast<std::size_t>(i) + 1];
             ++k) {
            Triangle tri;
            const int at[3] = {start[static_cast<std::size_t>(i)], k, k + 1};
            for (int c = 0; c < 3; ++c) {
                const CqvVect3<double>& p = corners[static_cast<std::size_t>(at[c])];
                tri.u[c] = p.Dot(t);
                tri.v[c] = p.Dot(s);
                u0 = std::min(u0, tri.u[c]), u1 = std::max(u1, tri.u[c]);
                v0 = std::min(v0, tri.v[c]), v1 = std::max(v1, tri.v[c]);
            }
            const double d =
                (tri.u[1] - tri.u[0]) * (tri.v[2] - tri.v[0]) - (tri.u[2] - tri.u[0]) * (tri.v[1] - tri.v[0]);
            if (!(d > 0.0))
                return false;
            triangles.push_back(tri);
            const CqvVect3<double>& p0 = corners[static_cast<std::size_t>(at[0])];
            const CqvVect3<double> m = (corners[static_cast<std::size_t>(at[1])] - p0)
                                           .Cross(corners[static_cast<std::size_t>(at[2])] - p0);
            // Twice the face's area, never below d > 0.
            const double a = std::max(d, std::sqrt(m.Dot(m)));
            const double tilt = d / a; // cos of the tilt
            surface += a;
            texture += d;
            angles += a / tilt;
            if (!(1.0 / tilt <= kSteep))
                steep += a;
            stretch += 0.5 * (1.0 + 1.0 / (tilt * tilt)) * a;
        }
    if (!(angles <= kAngleMean * surface) || !(steep <= kSteepShare * surface) ||
        !(std::sqrt(stretch / surface * (texture / surface)) <= CqvTxEnergyUnfolder::kStretchAllowance))
        return false;
    if (triangles.empty() || !(u1 > u0) || !(v1 > v0) || !std::isfinite(u1 - u0 + v1 - v0))
        return false;
    // About eight grid points a triangle.
    const double cell = std::sqrt((u1 - u0) * (v1 - v0) / (8.0 * static_cast<double>(triangles.size())));
    const int columns = std::clamp(static_cast<int>((u1 - u0) / cell) + 1, 1, 4096);
    const int rows = std::clamp(static_cast<int>((v1 - v0) / cell) + 1, 1, 4096);
    const double du = (u1 - u0) / columns, dv = (v1 - v0) / rows;
    std::vector<char> covered(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    for (const Triangle& tri : triangles) {
        const double lo = std::min({tri.u[0], tri.u[1], tri.u[2]}),
                     hi = std::max({tri.u[0], tri.u[1], tri.u[2]});
        const double bottom = std::min({tri.v[0], tri.v[1], tri.v[2]}),
                     top = std::max({tri.v[0], tri.v[1], tri.v[2]});
        const int c0 = std::max(0, static_cast<int>(std::ceil((lo - u0) / du - 0.5)));
        const int c1 = std::min(columns - 1, static_cast<int>(std::floor((hi - u0) / du - 0.5)));
        const int r0 = std::max(0, static_cast<int>(std::ceil((bottom - v0) / dv - 0.5)));
        const int r1 = std::min(rows - 1, static_cast<int>(std::floor((top - v0) / dv - 0.5)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const double pu = u0 + (c + 0.5) * du, pv = v0 + (r + 0.5) * dv;
                bool inside = true;
                for (int e = 0; e < 3 && inside; ++e) {
                    const int f = (e + 1) % 3;
                    inside =
                        (tri.u[f] - tri.u[e]) * (pv - tri.v[e]) - (tri.v[f] - tri.v[e]) * (pu - tri.u[e]) >
                        0.0;
                }
                if (!inside)
                    continue;
                char& count = covered[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
                                      static_cast<std::size_t>(c)];
                if (count)
                    return false;
                count = 1;
            }
    }
    return true;
}

// Whether a flat map fits the faces: they project flat close to an
// isometry, or else their conformal map lies clean. Faces that the layout refuses, or that give no
// map to judge by, are left to the layout.
bool Flattens(CqvTopoMesh* mesh, const CqvCollection<CqvFace*>& faces) {
    if (ProjectsCloseToIsometry(faces))
        return true;
    CqvTxUVPatch patch(mesh);
    if (!patch.Build(faces, false))
        return true;
    TrialUnfolder unfolder(&patch);
    unfolder.Unfold();
    return unfolder.ConformalFits();
}

// Two halves of the faces, each edge-connected: the faces reached from the
// first face and the rest when the faces fall apart; else every face goes
// to the nearer, along the surface, of the two faces farthest apart.
void Halve(const CqvCollection<CqvFace*>& faces, CqvCollection<CqvFace*>& first,
           CqvCollection<CqvFace*>& second) {
    const int n = faces.GetCount();
    std::unordered_map<const CqvFace*, int> local;
    local.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        local.emplace(faces[i], i);
    std::vector<CqvVect3<double>> centre(static_cast<std::size_t>(n));
    std::vector<int> start(1, 0), across;
    for (int i = 0; i < n; ++i) {
        centre[static_cast<std::size_t>(i)] = faces[i]->GetCentroid();
        CqvCollection<CqvFace*> neighbours;
        CtxPatchFaces::FacesAcrossEdges(faces[i], neighbours);
        for (int k = 0; k < neighbours.GetCount(); ++k) {
            const auto found = local.find(neighbours[k]);
            if (found != local.end() && found->second != i)
                across.push_back(found->second);
        }
        start.push_back(static_cast<int>(across.size()));
    }
    std::vector<double> distance;
    std::vector<int> label;
    // Nearest seed of every face, by paths through the faces' centres.
    const auto grow = [&](const std::vector<int>& seeds) {
        distance.assign(static_cast<std::size_t>(n), std::numeric_limits<double>::infinity());
        label.assign(static_cast<std::size_t>(n), -1);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            distance[static_cast<std::size_t>(seeds[s])] = 0.0;
            label[static_cast<std::size_t>(seeds[s])] = static_cast<int>(s);
            open.emplace(0.0, seeds[s]);
        }
        while (!open.empty()) {
            const auto [d, i] = open.top();
            open.pop();
            if (d > distance[static_cast<std::size_t>(i)])
                continue;
            for (int k = start[static_cast<std::size_t>(i)]; k < start[static_cast<std::size_t>(i) + 1];
                 ++k) {
                const int j = across[static_cast<std::size_t>(k)];
                const CqvVect3<double> step =
                    centre[static_cast<std::size_t>(j)] - centre[static_cast<std::size_t>(i)];
                const double e = d + std::sqrt(step.Dot(step));
                if (e < distance[static_cast<std::size_t>(j)]) {
                    distance[static_cast<std::size_t>(j)] = e;
                    label[static_cast<std::size_t>(j)] = label[static_cast<std::size_t>(i)];
                    open.emplace(e, j);
                }
            }
        }
    };
    const auto farthest = [&] {
        int best = 0;
        for (int i = 0; i < n; ++i)
            if (label[static_cast<std::size_t>(i)] >= 0 &&
                distance[static_cast<std::size_t>(i)] > distance[static_cast<std::size_t>(best)])
                best = i;
        return best;
    };
    first.Clear();
    second.Clear();
    if (n < 2)
        return;
    grow({0});
    bool apart = false;
    for (int i = 0; i < n; ++i)
        apart = apart || label[static_cast<std::size_t>(i)] < 0;
    if (!apart) {
        const int a = farthest();
        grow({a});
        const int b = farthest();
        if (b == a)
            return;
        grow({a, b});
    }
    for (int i = 0; i < n; ++i)
        (label[static_cast<std::size_t>(i)] == 0 ? first : second).Add(faces[i]);
}

} // namespace

CtxSimpleMeshPartitioner::CtxSimpleMeshPartitioner(CsgMesh* object) : m_object(object) {}

int CtxSimpleMeshPartitioner::SplitUnflattenable() {
    if (m_object == nullptr)
        return 0;
    CqvTopoMesh* mesh = &m_object->GetTopoMesh();
    CqvCollection<FaceList> pieces;
    int splits = 0;
    for (int p = 0; p < m_patches.GetCount(); ++p) {
        // Depth first, the first half before the second, so the pieces keep
        // the order of the faces they came from.
        std::vector<FaceList> open{m_patches[p]};
        while (!open.empty()) {
            FaceList faces = std::move(open.back());
            open.pop_back();
            FaceList first, second;
            if (faces.GetCount() > 1 && !Flattens(mesh, faces))
                Halve(faces, first, second);
            if (first.GetCount() == 0 || second.GetCount() == 0) {
                pieces.Add(faces);
                continue;
            }
            ++splits;
            open.push_back(std::move(second));
            open.push_back(std::move(first));
        }
    }
    m_patches = pieces;
    return splits;
}

void CtxSimpleMeshPartitioner::Index() {
    m_faces.clear();
    m_positions.clear();
    if (m_object != nullptr) {
        CqvEntityList<CqvFace>& faces = m_object->GetFaces();
        m_faces.reserve(static_cast<std::size_t>(faces.GetCount()));
        for (int i = 0; i < faces.GetCount(); ++i) {
            m_positions.emplace(faces[i], static_cast<int>(m_faces.size()));
            m_faces.push_back(faces[i]);
        }
    }
    m_done.assign(m_faces.size(), 0);
    m_candidates.assign(m_faces.size(), 0);
}

int CtxSimpleMeshPartitioner::PositionOf(const CqvFace* face) const {
    if (face == nullptr)
        return -1;
    const auto found = m_positions.find(face);
    return found != m_positions.end() ? found->second : -1;
}

// The recursive walk of the growth, kept on an explicit stack so that a
// large smooth region cannot overflow the call stack: a face is looked at
// when its parent reaches it in loop order, after the parent's earlier
// neighbours have been grown.
void CtxSimpleMeshPartitioner::Grow(CqvFace* seed, double angle, FaceList& out) {
    const int seedPosition = PositionOf(seed);
    if (seedPosition < 0)
        return;
    const CqvVect3<double> n = CtxPatchFaces::UnitNormal(seed);
    const auto accept = [&](CqvFace* face, int position) {
        CtxPatchGrowthStep step(&out, face);
        if (!step.IsWithinCone(&n, angle))
            return false;
        m_done[static_cast<std::size_t>(position)] = 1;
        step.AppendFace();
        return true;
    };
    if (!accept(seed, seedPosition))
        return;
    WalkAcrossEdges(
        seed, [this](CqvFace* f) { return PositionOf(f); },
        [&](CqvFace* g, int position) {
            return !m_done[static_cast<std::size_t>(position)] && accept(g, position);
        });
}

void CtxSimpleMeshPartitioner::GrowPatch(CqvFace* seed, double angle) {
    if (m_done.size() != m_faces.size() || m_faces.empty())
        Index();
    FaceList patch;
    Grow(seed, angle, patch);
    m_patches.Add(patch);
}

int CtxSimpleMeshPartitioner::MeasurePatch(CqvFace* seed, double angle) {
    if (m_done.size() != m_faces.size() || m_faces.empty())
        Index();
    FaceList scratch;
    Grow(seed, angle, scratch);
    for (int i = 0; i < scratch.GetCount(); ++i)
        m_done[static_cast<std::size_t>(PositionOf(scratch[i]))] = 0;
    return scratch.GetCount();
}

bool CtxSimpleMeshPartitioner::PartitionSimple(double angle) {
    m_patches.Clear();
    Index();
    if (m_faces.empty())
        return true;
    GrowPatch(m_faces[0], angle);
    m_done[0] = 1;
    for (std::size_t i = 1; i < m_faces.size(); ++i)
        if (!m_done[i])
            GrowPatch(m_faces[i], angle);
    return true;
}

bool CtxSimpleMeshPartitioner::PartitionGreedy(double angle) {
    m_patches.Clear();
    Index();
    const int n = static_cast<int>(m_faces.size());
    std::vector<int> working(m_faces.size());
    for (int i = 0; i < n; ++i)
        working[static_cast<std::size_t>(i)] = i;
    int stages = 0;
    CqvCollection<CqvVertex*> vertices;
    CqvCollection<CqvFace*> around;
    do {
        m_candidates.assign(m_faces.size(), 1);
        // Candidates that share no vertex, the earliest faces winning.
        for (const int f : working) {
            if (m_done[static_cast<std::size_t>(f)] || !m_candidates[static_cast<std::size_t>(f)])
                continue;
            CqvFace* face = m_faces[static_cast<std::size_t>(f)];
            vertices.Clear();
            face->GetVertices(vertices);
            for (int v = 0; v < vertices.GetCount(); ++v) {
                around.Clear();
                vertices[v]->GetFaces(around);
                for (int k = 0; k < around.GetCount(); ++k) {
                    const int g = PositionOf(around[k]);
                    if (g >= 0 && g != f)
                        m_candidates[static_cast<std::size_t>(g)] = 0;
                }
            }
        }
        int best = -1;
        int seed = -1;
        for (const int f : working) {
            if (!m_candidates[static_cast<std::size_t>(f)] || m_done[static_cast<std::size_t>(f)])
                continue;
            const int count = MeasurePatch(m_faces[static_cast<std::size_t>(f)], angle);
            if (count > best) {
                best = count;
                seed = f;
            }
        }
        if (seed < 0) {
            m_patches.Clear();
            return false;
        }
        GrowPatch(m_faces[static_cast<std::size_t>(seed)], angle);
        working.clear();
        for (int i = 0; i < n; ++i)
            if (!m_done[static_cast<std::size_t>(i)])
                working.push_back(i);
        ++stages;
    } while (!working.empty() && stages < n);

    if (m_patches.GetCount() > 5) {
        int before = 0;
        do {
            before = m_patches.GetCount();
            RelaxBoundaries(360.0);
        } while (m_patches.GetCount() > 2 && m_patches.GetCount() < before);
    }

    const CqvCollection<FaceList> grown = m_patches;
    m_patches.Clear();
    for (int i = 0; i < grown.GetCount(); ++i)
        SplitComponents(grown[i]);

    MergeTinyCompatiblePatches(2, angle);
    if (m_patches.GetCount() > 5) {
        MergeEnclosedSmallPatches(0.05);
        MergeSmallCompatiblePatches(0.01, 1.5 * angle);
    }
    return true;
}

void CtxSimpleMeshPartitioner::RelaxBoundaries(double angle) {
    if (m_faces.empty())
        Index();
    const int patchCount = m_patches.GetCount();
    // Every face of the mesh has an entry; -1 for one in no patch, which no
    // patch count takes in.
    std::map<CqvFace*, int> patchOf;
    for (CqvFace* face : m_faces)
        patchOf[face] = -1;
    int m = 0;
    for (int i = 0; i < patchCount; ++i)
        for (int k = 0; k < m_patches[i].GetCount(); ++k) {
            patchOf[m_patches[i][k]] = i;
            ++m;
        }

    // Interior flags from the patches as they start.
    std::map<CqvFace*, bool> interior;
    CqvCollection<CqvFace*> across;
    for (int i = 0; i < patchCount; ++i)
        for (int k = 0; k < m_patches[i].GetCount(); ++k) {
            CqvFace* face = m_patches[i][k];
            across.Clear();
            CtxPatchFaces::FacesAcrossEdges(face, across);
            bool inside = true;
            for (int e = 0; e < across.GetCount() && inside; ++e)
                if (across[e] != nullptr) {
                    const auto found = patchOf.find(across[e]);
                    inside = found != patchOf.end() && found->second == i;
                }
            interior[face] = inside;
        }

    CtxFaceReassigner reassigner(patchOf, patchCount);
    for (int pass = 0; pass < m; ++pass) {
        bool moved = false;
        for (int i = 0; i < patchCount; ++i)
            for (int k = 0; k < m_patches[i].GetCount(); ++k) {
                CqvFace* face = m_patches[i][k];
                if (interior[face] || patchOf[face] != i)
                    continue;
                if (reassigner.ReassignFace(face, angle))
                    moved = true;
            }
        if (!moved)
            break;
    }

    // Rebuilt in the order of the mesh's face list.
    std::vector<FaceList> lists(static_cast<std::size_t>(patchCount));
    for (CqvFace* face : m_faces) {
        const int i = patchOf[face];
        if (i >= 0 && i < patchCount)
            lists[static_cast<std::size_t>(i)].Add(face);
    }
    m_patches.Clear();
    for (const FaceList& list : lists)
        if (list.GetCount() > 0)
            m_patches.Add(list);
}

void CtxSimpleMeshPartitioner::SplitComponents(const FaceList& faces) {
    if (m_faces.empty())
        Index();
    // 1 in the list, 2 already in a piece.
    std::vector<char> state(m_faces.size(), 0);
    for (int i = 0; i < faces.GetCount(); ++i) {
        const int p = PositionOf(faces[i]);
        if (p >= 0)
            state[static_cast<std::size_t>(p)] = 1;
    }
    for (int i = 0; i < faces.GetCount(); ++i) {
        const int start = PositionOf(faces[i]);
        if (start < 0 || state[static_cast<std::size_t>(start)] != 1)
            continue;
        FaceList piece;
        state[static_cast<std::size_t>(start)] = 2;
        piece.Add(faces[i]);
        WalkAcrossEdges(
            faces[i], [this](CqvFace* f) { return PositionOf(f); },
            [&](CqvFace* g, int p) {
                if (state[static_cast<std::size_t>(p)] != 1)
                    return false;
                state[static_cast<std::size_t>(p)] = 2;
                piece.Add(g);
                return true;
            });
        m_patches.Add(piece);
    }
}

template <class Test> void CtxSimpleMeshPartitioner::MergePatches(Test test) {
    const int count = m_patches.GetCount();
    std::vector<char> merged(static_cast<std::size_t>(count), 0);
    bool again = true;
    while (again) {
        again = false;
        for (int i = 0; i < count && !again; ++i) {
            if (merged[static_cast<std::size_t>(i)])
                continue;
            for (int j = 0; j < count; ++j) {
                if (j == i || merged[static_cast<std::size_t>(j)] || !test(m_patches[i], m_patches[j]))
                    continue;
                for (int k = 0; k < m_patches[j].GetCount(); ++k)
                    m_patches[i].Add(m_patches[j][k]);
                merged[static_cast<std::size_t>(j)] = 1;
                again = true;
                break;
            }
        }
    }
    CqvCollection<FaceList> kept;
    for (int i = 0; i < count; ++i)
        if (!merged[static_cast<std::size_t>(i)])
            kept.Add(m_patches[i]);
    m_patches = kept;
}

void CtxSimpleMeshPartitioner::MergeTinyCompatiblePatches(int maxFaces, double angle) {
    MergePatches([&](const FaceList& i, const FaceList& j) {
        return j.GetCount() <= maxFaces && CtxPatchPair(i, j).CanJoin(angle);
    });
}

void CtxSimpleMeshPartitioner::MergeEnclosedSmallPatches(double ratio) {
    MergePatches([&](const FaceList& i, const FaceList& j) {
        return j.GetCount() < static_cast<int>(i.GetCount() * ratio) && CtxPatchPair(i, j).IsEnclosed();
    });
}

void CtxSimpleMeshPartitioner::MergeSmallCompatiblePatches(double ratio, double angle) {
    MergePatches([&](const FaceList& i, const FaceList& j) {
        return j.GetCount() < static_cast<int>(i.GetCount() * ratio) && CtxPatchPair(i, j).CanJoin(angle);
    });
}
