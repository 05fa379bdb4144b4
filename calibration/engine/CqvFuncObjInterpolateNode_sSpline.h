// Writes a vector spline's value at the shot's id into the component
// leaves of one vector son of every shot whose son the predicate accepts.
#pragma once

#include "calibration/engine/CqvNodePredicate.h"
#include "calibration/engine/CqvParamSpline.h"
#include "calibration/graph/residuals/CqvENode_s.h"
#include "calibration/graph/residuals/CqvMapFuncObject.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

template <class T> class CqvFuncObjInterpolateNode_sSpline : public CqvMapFuncObject {
public:
    CqvFuncObjInterpolateNode_sSpline(int sonIndex, const CqvParamSpline<T>* spline,
                                      CqvNodePredicate predicate)
        : m_sonIndex(sonIndex), m_spline(spline), m_predicate(predicate) {}

    // Returns false, writing nothing, when the shot is null, the son is missing or of another node
    // type, or the predicate refuses it.
    bool Apply(int id, CqvNodeShot* shot) override {
        const T value = m_spline->Evaluate(static_cast<double>(id));
        auto* son = shot ? dynamic_cast<CqvENode_s<T, T>*>(shot->GetSon(m_sonIndex)) : nullptr;
        if (!son || !m_predicate(son))
            return false;
        // The leaves hold scalars, so the value is flattened first; element i of the array goes to
        // component leaf i.
        double components[CqvENode_s<T, T>::kDimension];
        CqvEValueTraits<T>::ToArray(value, components);
        // A component without a leaf is skipped and the rest are still written, so a true result
        // does not prove that each component was set.
        for (int i = 0; i < CqvENode_s<T, T>::kDimension; ++i)
            if (CqvENodeLeaf<double>* leaf = son->GetComponentLeaf(i))
                leaf->SetData(components[i]);
        return true;
    }

private:
    int m_sonIndex;
    // Borrowed: the spline must outlive this object.
    const CqvParamSpline<T>* m_spline;
    CqvNodePredicate m_predicate;
};
