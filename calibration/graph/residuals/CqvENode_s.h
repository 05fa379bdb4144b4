// A 2-D or 3-D vector assembled from scalar leaves named "x", "y" (and
// "z"), followed by the shared identity modifier. The composite itself is
// never a parameter: its leaves are.
#pragma once

#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/nodes/CqvENodeCast.h"
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/nodes/CqvENodeModifierDefault.h"

template <class T, class U = T> class CqvENode_s : public CqvENodeCompositeVector, public CqvEDataHolder<T> {
public:
    using Traits = CqvEValueTraits<T>;
    static constexpr int kDimension = Traits::kSize;

    explicit CqvENode_s(bool editable) : CqvENodeCompositeVector(kDimension + 1) {
        static const char* const names[3] = {"x", "y", "z"};
        for (int i = 0; i < kDimension; ++i) {
            auto* leaf = new CqvENodeLeaf<double>(editable);
            leaf->SetName(names[i]);
            SetSon(i, leaf);
        }
        SetSon(kDimension, CqvENodeModifierDefault<T>::Instance());
    }

    const char* GetClassName() const override { return Traits::kCompositeName; }
    void PrintBody(std::ostream& out, int indentation) const override {
        CqvEDataHolder<T>::PrintBody(out, indentation);
        CqvENodeCompositeVector::PrintBody(out, indentation);
    }
    // Sons are the clones of this node's sons (the shared modifier clones to
    // itself).
    CqvENode* Clone() const override {
        auto* clone = new CqvENode_s(false);
        for (int i = 0; i < GetSonCount(); ++i) {
            CqvENode* son = GetSon(i);
            clone->SetSon(i, son ? son->Clone() : nullptr);
        }
        return clone;
    }
    void Evaluate() override {
        if (IsValid())
            return;
        CqvENodeCompositeVector::Evaluate();
        double components[kDimension];
        for (int i = 0; i < kDimension; ++i) {
            const auto* holder =
                CastExpecting<CqvENodeLeaf<double>, const CqvEDataHolder<double>>(static_cast<const CqvENode*>(GetSon(i)));
            components[i] = holder ? *holder->GetData() : 0.0;
        }
        this->m_value = Traits::FromArray(components);
        if (auto* modifier = CastExpecting<CqvENodeModifierDefault<T>, CqvEDataModifier<T>>(GetSon(kDimension)))
            modifier->ModifyInPlace(this->m_value);
        SetValid();
    }

    // The composite is never a parameter: the array view does not write.
    void SetFromArray(const double*, int) override {}

    // The coordinate leaf at index, or null.
    CqvENodeLeaf<double>* GetComponentLeaf(int index) const {
        return index < kDimension ? dynamic_cast<CqvENodeLeaf<double>*>(GetSon(index)) : nullptr;
    }
};

// The coordinate leaf at index of a 3-D composite; null for any other node.
inline CqvENodeLeaf<double>* GetVectorComponentLeaf(CqvENode* node, int index) {
    auto* vector = dynamic_cast<CqvENode_s<CqvVect3<double>, CqvVect3<double>>*>(node);
    return vector ? vector->GetComponentLeaf(index) : nullptr;
}
