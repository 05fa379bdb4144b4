// A t node: three points, a value and a number list, over one child.
#pragma once

#include "zur/base/CPlxFloatArray.h"
#include "zur/materials/CTCEChildNode.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// Adds its own data to the parent link and child ownership of the base class; the setters store
// their arguments unchecked.
class CTNode final : public CTCEChildNode {
public:
    explicit CTNode(CTCENode* parent) : CTCEChildNode(parent) {}

    int GetKind() override { return eNodeT; }
    CTNode* AsT() override { return this; }
    // Deletes the node and, through the base destructor, the branch below it, so the node must
    // come from new.
    void Destroy() override { delete this; }

    // Points 1 to 3 sit at indexes 0 to 2, and a getter returns a copy.
    virtual Vector3D getPoint1() { return m_points[0]; }
    virtual void setPoint1(const Vector3D& point) { m_points[0] = point; }
    virtual Vector3D getPoint2() { return m_points[1]; }
    virtual void setPoint2(const Vector3D& point) { m_points[1] = point; }
    virtual Vector3D getPoint3() { return m_points[2]; }
    virtual void setPoint3(const Vector3D& point) { m_points[2] = point; }
    virtual double getValue() { return m_value; }
    virtual void setValue(double value) { m_value = value; }
    virtual const CPlxFloatArray* getList() const { return &m_list; }
    // Hands out the member itself: edits change the node directly, and the pointer ends with the
    // node.
    virtual CPlxFloatArray* getList() { return &m_list; }
    AVZUR_RESERVED_SLOTS

private:
    ~CTNode() = default;

    Vector3D m_points[3];
    double m_value = 0.0;
    CPlxFloatArray m_list;
};

} // namespace AvZur
