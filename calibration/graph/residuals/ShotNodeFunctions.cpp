/*
 * Reaches shots and their sons through checked casts, so a node of another type ends in a null
 * pointer, a false result or a skipped id.
 */
#include "calibration/graph/residuals/ShotNodeFunctions.h"

bool GetShotParameterNodes(CqvENode* node, CqvENodeGeneral3Rotation*& rotation,
                           CqvENode_s<CqvVect3<double>, CqvVect3<double>>*& center,
                           CqvENode_s<CqvVect2<double>, CqvVect2<double>>*& principalPoint,
                           CqvENodeLeaf<double>*& aspect, CqvENodeLeaf<double>*& focal,
                           CqvENodeLeaf<double>*& distortion) {
    auto* shot = dynamic_cast<CqvNodeShot*>(node);
    // Leaves before any output is assigned, so the caller's pointers keep their earlier values.
    if (!shot)
        return false;
    rotation = dynamic_cast<CqvENodeGeneral3Rotation*>(shot->GetSon(CqvENodeCamera::kRotation));
    center = dynamic_cast<CqvENode_s<CqvVect3<double>, CqvVect3<double>>*>(
        shot->GetSon(CqvENodeCamera::kOpticalCenter));
    principalPoint = dynamic_cast<CqvENode_s<CqvVect2<double>, CqvVect2<double>>*>(
        shot->GetSon(CqvENodeCamera::kPrincipalPoint));
    aspect = dynamic_cast<CqvENodeLeaf<double>*>(shot->GetSon(CqvENodeCamera::kAspectRatio));
    focal = dynamic_cast<CqvENodeLeaf<double>*>(shot->GetSon(CqvENodeCamera::kFocalLength));
    distortion = dynamic_cast<CqvENodeLeaf<double>*>(shot->GetSon(CqvENodeCamera::kDistortion));
    // All six outputs are set by now, so after a false result from here the non-null ones are
    // still usable.
    return rotation && center && principalPoint && aspect && focal && distortion;
}

bool ShareShotRotation(CqvENodeCamera* target, const CqvENodeCompositeMap* shots, int key, const char* name,
                       int kind, bool relative) {
    if (!target)
        return false;
    // A null map takes the same path as a son that is not a shot: a new rotation is made. When a
    // shot is found, name, kind and relative go unused and the answer is that of ShareSon.
    if (auto* shot = dynamic_cast<CqvNodeShot*>(shots ? shots->GetSon(key) : nullptr))
        return ShareSon(target, shot, CqvENodeCamera::kRotation);
    auto* rotation = new CqvENodeGeneral3Rotation(kind, relative);
    rotation->SetName(name);
    target->SetSon(CqvENodeCamera::kRotation, rotation);
    return true;
}

bool ForEachShot(const CqvENodeCompositeMap* shots, CqvMapFuncObject& function, const std::set<int>& ids) {
    if (!shots)
        return false;
    bool any = false;
    // Apply stands to the left of the ||, so it runs for every shot found; with the operands
    // swapped, the calls would stop after the first true answer.
    for (int id : ids)
        if (auto* shot = dynamic_cast<CqvNodeShot*>(shots->GetSon(id)))
            any = function.Apply(id, shot) || any;
    return any;
}
