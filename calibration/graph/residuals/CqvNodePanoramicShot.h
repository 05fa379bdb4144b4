// The shot of a panorama: its four intrinsic sons are locked from the start.
#pragma once

#include "calibration/graph/residuals/CqvNodeShot.h"

class CqvNodePanoramicShot : public CqvNodeShot {
public:
    CqvNodePanoramicShot(int transposed, int label);

    const char* GetClassName() const override { return "CqvNodePanoramicShot"; }
    CqvENode* Clone() const override;

private:
    CqvNodePanoramicShot(int transposed, int label, bool withSons);
};
