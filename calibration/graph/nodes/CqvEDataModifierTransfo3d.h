// The modifier of a camera's pose: its rotation and its optical centre.
#pragma once

#include "calibration/graph/nodes/CqvEDataModifier.h"
#include "calibration/graph/nodes/CqvEMatrixRot3.h"
#include "foundation/geometry/CqvVect3.h"

// Joins the rotation modifier and the vector modifier in one object, where the argument type
// selects the Modify. The using-declarations bring both overloads into one scope, without which
// the call would be ambiguous.
class CqvEDataModifierTransfo3d : public CqvEDataModifier<CqvEMatrixRot3>,
                                  public CqvEDataModifier<CqvVect3<double>> {
public:
    // One override serves calls made through either base.
    const char* GetClassName() const override { return "CqvEDataModifierTransfo3d"; }
    void PrintBody(std::ostream&, int) const override {}
    using CqvEDataModifier<CqvEMatrixRot3>::Modify;
    using CqvEDataModifier<CqvVect3<double>>::Modify;

protected:
    CqvEDataModifierTransfo3d() = default;
    ~CqvEDataModifierTransfo3d() override = default;
};
