// Pulls every bounded camera parameter of chosen shots towards the middle of
// the range that the engine's lock table gives it: the sum over shots and
// parameters of ((v - c) / h)^2, c the middle, h the half-width (1 when the
// range is a single value).
#pragma once

#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvENodeResidualConstraint.h"

#include <list>

class CqvCalibEngine;
class CqvNodeShot;

template <class NodePtr> class CqvENodeResidualMotionControl;

template <> class CqvENodeResidualMotionControl<CqvENode*> : public CqvENodeResidualConstraint<CqvENode*> {
public:
    static constexpr int kBlockSize = 14;

    // shots and engine are not owned.
    CqvENodeResidualMotionControl(CqvENodeCompositeMap* shots, CqvCalibEngine* engine,
                                  const std::list<int>& shotIds);

    const char* GetClassName() const override { return "CqvENodeResidualMotionControl"; }
    CqvENode* Clone() const override;
    void Evaluate() override;
    bool CanCompute() const override;
    // Fourteen doubles per shot id, zero-filled, 2 (v - c) / h^2 at the local
    // column of every parameter that takes part.
    void ComputeConstraintJacobian(double* output) override;

    const std::list<int>& GetShotIds() const { return m_shotIds; }

private:
    // Calls term(local column, v, c, h) for every parameter of the shot that
    // takes part; false when the shot does not contribute.
    template <class Term> bool ForEachTerm(int id, Term term) const;

    std::list<int> m_shotIds;
    CqvENodeCompositeMap* m_shots;
    CqvCalibEngine* m_engine;
};
