// The leaf of a surface tree: five colours and three values.
#pragma once

#include "zur/base/CPlxColor.h"
#include "zur/materials/CTCENode.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CColorNode final : public CTCENode {
public:
    explicit CColorNode(CTCENode* parent) : m_parent(parent) {}
    CColorNode(const CColorNode&) = delete;
    CColorNode& operator=(const CColorNode&) = delete;

    int GetKind() override { return eNodeColor; }
    CColorNode* AsColor() override { return this; }
    CTCENode* GetParent() override { return m_parent; }
    void SetParent(CTCENode* parent) override { m_parent = parent; }
    CTCENode* GetChild() override { return nullptr; }
    // A colour node keeps no child: the node given is destroyed.
    void SetChild(CTCENode* child) override { DestroyNode(child); }
    void Destroy() override { delete this; }

    virtual CPlxColor getColorA() { return m_colorA; }
    virtual void setColorA(const CPlxColor& color) { m_colorA = color; }
    virtual CPlxColor getColorD() { return m_colorD; }
    virtual void setColorD(const CPlxColor& color) { m_colorD = color; }
    virtual CPlxColor getColorB() { return m_colorB; }
    virtual void setColorB(const CPlxColor& color) { m_colorB = color; }
    virtual CPlxColor getColorC() { return m_colorC; }
    virtual void setColorC(const CPlxColor& color) { m_colorC = color; }
    virtual CPlxColor getColorE() { return m_colorE; }
    virtual void setColorE(const CPlxColor& color) { m_colorE = color; }
    virtual double getValueC() { return m_valueC; }
    // Not below 0; true when the value was kept.
    virtual bool setValueC(double value);
    virtual double getValueB() { return m_valueB; }
    // Within 0 to 2; true when the value was kept.
    virtual bool setValueB(double value);
    virtual double getValueA() { return m_valueA; }
    // Not below 0; true when the value was kept.
    virtual bool setValueA(double value);
    AVZUR_RESERVED_SLOTS

private:
    friend class CTCENodeIO;
    ~CColorNode() = default;

    CTCENode* m_parent;
    CPlxColor m_colorA{{0, 100, 100, 100}};
    CPlxColor m_colorB;
    CPlxColor m_colorC;
    CPlxColor m_colorD;
    double m_valueA = 6.0;
    double m_valueB = 1.0;
    CPlxColor m_colorE;
    double m_valueC = 6.0;
};

} // namespace AvZur
