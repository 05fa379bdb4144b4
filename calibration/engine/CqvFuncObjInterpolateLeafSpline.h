// Writes a scalar spline's value at the shot's id into one leaf son of
// every shot whose son the predicate accepts.
#pragma once

#include "calibration/engine/CqvNodePredicate.h"
#include "calibration/engine/CqvParamSpline.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvMapFuncObject.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

template <class T> class CqvFuncObjInterpolateLeafSpline : public CqvMapFuncObject {
public:
    CqvFuncObjInterpolateLeafSpline(int sonIndex, const CqvParamSpline<T>* spline, CqvNodePredicate predicate)
        : m_sonIndex(sonIndex), m_spline(spline), m_predicate(predicate) {}

    bool Apply(int id, CqvNodeShot* shot) override {
        const T value = m_spline->Evaluate(static_cast<double>(id));
        auto* son = shot ? dynamic_cast<CqvENodeLeaf<T>*>(shot->GetSon(m_sonIndex)) : nullptr;
        if (!son || !m_predicate(son))
            return false;
        son->SetData(value);
        return true;
    }

private:
    int m_sonIndex;
    const CqvParamSpline<T>* m_spline;
    CqvNodePredicate m_predicate;
};
