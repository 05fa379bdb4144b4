#include "texture/CtxSimpleMeshPartitioner.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CtxFaceReassigner.h"
#include "scene/kernel/CtxPatchFaces.h"
#include "scene/kernel/CtxPatchGrowthStep.h"
#include "scene/kernel/CtxPatchPair.h"

#include <map>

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

} // namespace

CtxSimpleMeshPartitioner::CtxSimpleMeshPartitioner(CsgMesh* object) : m_object(object) {}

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
        [&](CqvFace* g, int position) { return !m_done[static_cast<std::size_t>(position)] && accept(g, position); });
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
