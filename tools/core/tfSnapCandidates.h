// The element search that both snapping engines share: at most one candidate
// of each kind enabled in the mask (vertices in twice the pick size, edges in
// the pick size, faces in a 2-pixel region, locators in the pick size), on
// the preferred object alone when it is given and visible, else on the scene
// without the excluded objects. The view's pick size is set back afterwards.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvVect3.h"

#include <set>
#include <vector>

class CsgDrawContext;
class CsgTransformed;

struct CtfSnapCandidate {
    CqvVect3<double> position;
    CsgTransformed* object = nullptr;
    int kind = 0;
    int index = -1;
};

void CtfCollectSnapCandidates(const CqvPoint& point, CsgDrawContext& context, CsgTransformed* preferred,
                              const std::set<const CsgTransformed*>& excluded, int targetMask,
                              std::vector<CtfSnapCandidate>& out);
