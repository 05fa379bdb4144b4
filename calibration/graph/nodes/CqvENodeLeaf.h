// A parameter of the graph: a typed value with editable and locked switches.
// A change of value invalidates every node above it.
#pragma once

#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/nodes/CqvEEditable.h"
#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvENodeCast.h"

template <class T> class CqvENodeLeaf : public CqvENode, public CqvEDataHolder<T>, public CqvEEditable {
public:
    using Traits = CqvEValueTraits<T>;

    // Zero, not initialised (the form used inside composites).
    explicit CqvENodeLeaf(bool editable) : CqvEDataHolder<T>(T()) { SetEditable(editable); }
    // The value, initialised.
    CqvENodeLeaf(const T& value, bool editable) : CqvEDataHolder<T>(value) {
        m_flags |= kInitialized;
        SetEditable(editable);
    }

    const char* GetClassName() const override { return Traits::kLeafName; }
    void PrintBody(std::ostream& out, int indentation) const override {
        CqvENode::PrintBody(out, indentation);
        CqvEDataHolder<T>::PrintBody(out, indentation);
        CqvEEditable::PrintBody(out, indentation);
    }
    // Same type, value and initialised bit when initialised (zero and clear
    // otherwise), same editable switch; unlocked, no fathers.
    CqvENode* Clone() const override {
        auto* clone =
            IsInitialized() ? new CqvENodeLeaf(this->m_value, IsEditable()) : new CqvENodeLeaf(IsEditable());
        return clone;
    }
    void Evaluate() override { SetValid(); }
    bool IsInitialized() const override { return (m_flags & kInitialized) != 0; }
    bool Accept(CqvEVisitor&) override { return true; }

    // A changed value (NaN on either side never counts as a change) first
    // invalidates the leaf and everything above; the value is stored and the
    // leaf is initialised either way.
    void SetData(const T& value) override {
        if (Traits::Differs(value, this->m_value))
            Invalidate();
        this->m_value = value;
        m_flags |= kInitialized;
    }

    bool IsLocked() const override { return (m_flags & kLocked) != 0; }
    bool IsEditable() const override { return (m_flags & kEditable) != 0; }
    void SetLocked(bool locked) override { m_flags = locked ? (m_flags | kLocked) : (m_flags & ~kLocked); }
    void SetEditable(bool editable) override {
        m_flags = editable ? (m_flags | kEditable) : (m_flags & ~kEditable);
    }
};

// The editable face of a node, or null: scalar leaves, nearly all that a
// parameter collector meets, known by their exact type before any cast.
inline const CqvEEditable* EditableView(const CqvENode* node) {
    return CastExpecting<CqvENodeLeaf<double>, const CqvEEditable>(node);
}
