// Adds the value of one parameter son of every shot it is applied to as a
// key of a parameter spline at the shot's id.
#pragma once

#include "calibration/engine/CqvParamSpline.h"
#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/residuals/CqvMapFuncObject.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

template <class T> class CqvFuncObjInitShotParamSpline : public CqvMapFuncObject {
public:
    CqvFuncObjInitShotParamSpline(int sonIndex, CqvParamSpline<T>* spline)
        : m_sonIndex(sonIndex), m_spline(spline) {}

    // False, adding nothing, when the son is missing, not initialised or
    // holds no value of type T.
    bool Apply(int id, CqvNodeShot* shot) override {
        CqvENode* son = shot ? shot->GetSon(m_sonIndex) : nullptr;
        if (!son || !son->IsInitialized())
            return false;
        son->Evaluate();
        const auto* holder = dynamic_cast<const CqvEDataHolder<T>*>(son);
        if (!holder)
            return false;
        const double t = static_cast<double>(id);
        CqvParamSplineKey<T>& key = m_spline->InsertKey(t);
        key = CqvParamSplineKey<T>();
        key.value = *holder->GetData();
        m_spline->UpdateTangentsAround(true, t);
        return true;
    }

private:
    int m_sonIndex;
    CqvParamSpline<T>* m_spline;
};
