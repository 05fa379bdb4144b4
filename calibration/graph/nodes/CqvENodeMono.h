// A node with one son.
#pragma once

#include "calibration/graph/nodes/CqvENode.h"

class CqvENodeMono : public CqvENode {
public:
    CqvENodeMono() = default;
    ~CqvENodeMono() override;

    const char* GetClassName() const override { return "CqvENodeMono"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    CqvENode* Clone() const override;
    // Without a son it only becomes valid.
    void Evaluate() override;
    // False without a son.
    bool IsInitialized() const override;
    bool AcceptConst(CqvEConstVisitor& visitor) const override;
    bool Accept(CqvEVisitor& visitor) override;

    // The new son is linked before the old one is released.
    void SetSon(CqvENode* son);
    CqvENode* GetSon() const { return m_son; }

protected:
    CqvENode* m_son = nullptr;
};
