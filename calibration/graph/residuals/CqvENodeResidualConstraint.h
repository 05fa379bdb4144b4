// A one-row residual over nodes that it finds by id in the engine's
// composites at every evaluation; they are not its sons, so their changes do
// not invalidate it, and Evaluate always recomputes.
#pragma once

#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"

template <class NodePtr>
class CqvENodeResidualConstraint : public CqvENodeCompositeVector, public CqvEDataHolder<double> {
public:
    const char* GetClassName() const override { return CqvENodeCompositeVector::GetClassName(); }
    void PrintBody(std::ostream& out, int indentation) const override {
        CqvEDataHolder<double>::PrintBody(out, indentation);
        CqvENodeCompositeVector::PrintBody(out, indentation);
    }

    // True when the residual can be computed now.
    virtual bool CanCompute() const = 0;
    // The derivatives of the value, one block per id; nothing when it cannot
    // be computed.
    virtual void ComputeConstraintJacobian(double* output) = 0;
    virtual int GetRowCount() const { return 1; }

protected:
    CqvENodeResidualConstraint() : CqvENodeCompositeVector(0) {}
};
