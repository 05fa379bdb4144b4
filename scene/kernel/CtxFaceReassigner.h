// Smoothing of patch borders: a face moves to another patch that holds
// enough of its smooth neighbours. Works on the caller's map of face to
// patch number, which it does not own.
#pragma once

#include <map>

class CqvFace;

class CtxFaceReassigner {
public:
    CtxFaceReassigner(std::map<CqvFace*, int>& patches, int patchCount)
        : m_patches(patches), m_patchCount(patchCount) {}

    // Moves the face to the lowest-numbered other patch holding at least
    // E - 2 (E >= 4) or 2 (triangles) of its neighbours whose normals are
    // within the angle (degrees) of its own. True when it moved.
    bool ReassignFace(CqvFace* face, double angle);

private:
    std::map<CqvFace*, int>& m_patches;
    int m_patchCount;
};
