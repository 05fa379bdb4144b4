// The identity modifier. One instance per value type serves the whole
// process: it takes no part in reference counting and is never deleted.
#pragma once

#include "calibration/graph/nodes/CqvEDataModifier.h"
#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvEValueTraits.h"

template <class T> class CqvENodeModifierDefault : public CqvENode, public CqvEDataModifier<T> {
public:
    static CqvENodeModifierDefault* Instance() {
        // Held by a pointer that is never deleted, so it stays reachable.
        static CqvENodeModifierDefault* instance = new CqvENodeModifierDefault();
        return instance;
    }

    const char* GetClassName() const override { return CqvEValueTraits<T>::kModifierName; }
    void PrintBody(std::ostream& out, int indentation) const override {
        CqvENode::PrintBody(out, indentation);
    }
    CqvENode* Clone() const override { return Instance(); }
    void AddFather(CqvENode*) override {}
    void RemoveFather(CqvENode*) override {}
    bool IsInitialized() const override { return true; }
    void Evaluate() override { SetValid(); }
    bool Modify(const T& in, T& out) override {
        out = in;
        return false;
    }

private:
    CqvENodeModifierDefault() = default;
};
