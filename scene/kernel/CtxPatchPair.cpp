/*
 * Compares two patches by walking the edges of B's faces and looking up the faces across them in
 * A. The tests for touching and smoothness stop at the first deciding edge, while the enclosure
 * test counts all the distinct faces around B.
 */
#include "scene/kernel/CtxPatchPair.h"

#include "scene/kernel/CtxPatchFaces.h"

#include <map>
#include <set>

namespace {

std::set<const CqvFace*> AsSet(const CqvCollection<CqvFace*>& faces) {
    std::set<const CqvFace*> out;
    for (int i = 0; i < faces.GetCount(); ++i)
        out.insert(faces[i]);
    return out;
}

} // namespace

bool CtxPatchPair::Touches() const {
    const std::set<const CqvFace*> a = AsSet(m_a);
    for (int i = 0; i < m_b.GetCount(); ++i) {
        CqvCollection<CqvFace*> across;
        CtxPatchFaces::FacesAcrossEdges(m_b[i], across);
        for (int k = 0; k < across.GetCount(); ++k)
            if (across[k] != nullptr && a.count(across[k]) != 0)
                return true;
    }
    return false;
}

// Also true when the patches share no edge, since nothing then contradicts it; CanJoin therefore
// asks Touches as well.
bool CtxPatchPair::IsSmoothAcross(double angle) const {
    const std::set<const CqvFace*> a = AsSet(m_a);
    const double cosine = CtxPatchFaces::HalfAngleCosine(angle);
    for (int i = 0; i < m_b.GetCount(); ++i) {
        CqvCollection<CqvFace*> across;
        CtxPatchFaces::FacesAcrossEdges(m_b[i], across);
        for (int k = 0; k < across.GetCount(); ++k)
            if (across[k] != nullptr && a.count(across[k]) != 0 &&
                !CtxPatchFaces::AreSmooth(m_b[i], across[k], cosine))
                return false;
    }
    return true;
}

bool CtxPatchPair::IsEnclosed() const {
    std::map<const CqvFace*, int> label;
    for (int i = 0; i < m_a.GetCount(); ++i)
        label[m_a[i]] = 1;
    // Written after A's labels, so a face in both patches counts as part of B.
    for (int i = 0; i < m_b.GetCount(); ++i)
        label[m_b[i]] = 2;
    std::set<const CqvFace*> visited;
    int border = 0;
    int foreign = 0;
    for (int i = 0; i < m_b.GetCount(); ++i) {
        CqvCollection<CqvFace*> across;
        CtxPatchFaces::FacesAcrossEdges(m_b[i], across);
        for (int k = 0; k < across.GetCount(); ++k) {
            const CqvFace* g = across[k];
            if (g == nullptr || visited.count(g) != 0)
                continue;
            const auto found = label.find(g);
            const int l = found != label.end() ? found->second : 0;
            if (l == 2)
                continue;
            // Marks the face so that one bordering B along several edges is counted once.
            visited.insert(g);
            ++border;
            if (l != 1)
                ++foreign;
        }
    }
    // With fewer than 100 faces around B a single foreign one is too many; 1 in 100 still passes.
    // Open border edges are not counted at all.
    return border != 0 && static_cast<double>(foreign) / border <= 0.01;
}
