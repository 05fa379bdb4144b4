/*
 * Takes a vote among the smooth neighbours of one face and rewrites the face's entry in the
 * caller's patch map when another patch has enough votes. Each move is seen by later calls on the
 * same map, so the result depends on the order in which faces are passed.
 */
#include "scene/kernel/CtxFaceReassigner.h"

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CtxPatchFaces.h"

#include <vector>

bool CtxFaceReassigner::ReassignFace(CqvFace* face, double angle) {
    if (face == nullptr || m_patchCount <= 0)
        return false;
    const int own = m_patches[face];
    CqvCollection<CqvFace*> across;
    CtxPatchFaces::FacesAcrossEdges(face, across);
    const int edges = across.GetCount();
    if (edges < 3)
        return false;
    // The angle is halved: 60 admits normals up to 30 degrees apart.
    const double cosine = CtxPatchFaces::HalfAngleCosine(angle);
    std::vector<int> counts(static_cast<std::size_t>(m_patchCount), 0);
    for (int i = 0; i < edges; ++i) {
        CqvFace* neighbour = across[i];
        if (neighbour == nullptr || !CtxPatchFaces::AreSmooth(face, neighbour, cosine))
            continue;
        const int patch = m_patches[neighbour];
        // A patch number out of range counts for nothing.
        if (patch >= 0 && patch < m_patchCount)
            ++counts[static_cast<std::size_t>(patch)];
    }
    // Border edges count here but cast no vote. A triangle needs 2 votes, a quad 2, a pentagon 3.
    const int needed = edges >= 4 ? edges - 2 : 2;
    for (int patch = 0; patch < m_patchCount; ++patch)
        if (patch != own && counts[static_cast<std::size_t>(patch)] >= needed) {
            m_patches[face] = patch;
            return true;
        }
    return false;
}
