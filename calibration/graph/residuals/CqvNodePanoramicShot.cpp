/*
 * The public constructor builds the sons and then walks the intrinsic ones to lock them. Clone
 * takes the private constructor, which does no locking, and leaves the sons of the copy to
 * CloneSonsInto.
 */
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"

#include "calibration/graph/visitors/CqvEVisitorLockSetter.h"

CqvNodePanoramicShot::CqvNodePanoramicShot(int transposed, int label) : CqvNodeShot(transposed, label) {
    CqvEVisitorLockSetter locker(true, true);
    for (int son : {kPrincipalPoint, kAspectRatio, kFocalLength, kDistortion})
        locker.Traverse(GetSon(son));
}

CqvNodePanoramicShot::CqvNodePanoramicShot(int transposed, int label, bool withSons)
    : CqvNodeShot(transposed, label, withSons) {}

CqvENode* CqvNodePanoramicShot::Clone() const {
    auto* clone = new CqvNodePanoramicShot(IsRotationTransposed(), -1, false);
    CloneSonsInto(clone);
    return clone;
}
