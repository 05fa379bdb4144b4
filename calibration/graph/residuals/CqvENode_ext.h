// A node whose value is read from a table outside the graph: the
// observation node reads a measured image point (feature, shot) from the
// observation table. Its son is the shared identity modifier.
#pragma once

#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/nodes/CqvEExtMapMapAccessor.h"
#include "calibration/graph/nodes/CqvENodeModifierDefault.h"
#include "calibration/graph/nodes/CqvENodePool.h"
#include "calibration/graph/nodes/CqvENodeMono.h"

template <class Accessor>
class CqvENode_ext : public CqvENodeMono, public CqvEDataHolder<typename Accessor::value_type> {
public:
    using Value = typename Accessor::value_type;

    CqvENode_ext(const typename Accessor::Table* table, int first, int second)
        : m_accessor(table, first, second) {
        SetSon(CqvENodeModifierDefault<Value>::Instance());
    }
    // One per observation of every minimisation.
    CQV_NODE_POOLED(CqvENode_ext)

    const char* GetClassName() const override { return "CqvENode_ext<>"; }
    void PrintBody(std::ostream& out, int indentation) const override {
        CqvENodeMono::PrintBody(out, indentation);
        CqvEDataHolder<Value>::PrintBody(out, indentation);
        out << "CqvEExtMapMapAccessor<> : indexes( " << m_accessor.GetFirstKey() << " , "
            << m_accessor.GetSecondKey() << " )" << std::endl;
    }
    CqvENode* Clone() const override {
        return new CqvENode_ext(m_accessor.GetTable(), m_accessor.GetFirstKey(), m_accessor.GetSecondKey());
    }
    // A pair missing from the table leaves the held value as it was.
    void Evaluate() override {
        if (IsValid())
            return;
        CqvENodeMono::Evaluate();
        m_accessor.Read(this->m_value);
        if (auto* modifier = dynamic_cast<CqvEDataModifier<Value>*>(GetSon()))
            modifier->ModifyInPlace(this->m_value);
        SetValid();
    }
    void SetFromArray(const double*, int) override {}
    // The value the first evaluation would read, given by a caller that has
    // it at hand: the table is not searched again. Only under the identity
    // modifier, which leaves the value as read.
    void PresetValue(const Value& value) {
        if (IsValid() || GetSon() != CqvENodeModifierDefault<Value>::Instance())
            return;
        this->m_value = value;
        SetValid();
    }

    const Accessor& GetAccessor() const { return m_accessor; }

private:
    Accessor m_accessor;
};
