// A chess node: two sub-trees, seven points, two flags, a pattern and three
// number lists.
#pragma once

#include "zur/base/CPlxFloatArray.h"
#include "zur/materials/CTCEChildNode.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// Adds a second owned sub-tree to the child handling of its base class. Its points and lists can
// be reached both by named accessors and by a number that starts at 1.
class CChessNode final : public CTCEChildNode {
public:
    explicit CChessNode(CTCENode* parent) : CTCEChildNode(parent) {}

    int GetKind() override { return eNodeChess; }
    CChessNode* AsChess() override { return this; }
    // The private destructor makes this the way for outside code to end a node of this type. The
    // node must come from new, and no pointer to it may be used afterwards.
    void Destroy() override { delete this; }

    // Null until a child is set. The node keeps ownership, so the caller must not destroy the
    // result.
    virtual CTCENode* GetSecondChild() { return m_second; }
    // Takes ownership as SetChild does.
    virtual void SetSecondChild(CTCENode* child) { Adopt(m_second, child); }
    // Points are passed out as copies, so changing the result leaves the node alone; point() gives
    // a reference to write through.
    virtual Vector3D getPoint1() { return m_points[0]; }
    virtual void setPoint1(const Vector3D& point) { m_points[0] = point; }
    virtual Vector3D getPoint2() { return m_points[1]; }
    virtual void setPoint2(const Vector3D& point) { m_points[1] = point; }
    virtual Vector3D getPoint3() { return m_points[2]; }
    virtual void setPoint3(const Vector3D& point) { m_points[2] = point; }
    virtual Vector3D getPoint4() { return m_points[3]; }
    virtual void setPoint4(const Vector3D& point) { m_points[3] = point; }
    virtual Vector3D getPoint5() { return m_points[4]; }
    virtual void setPoint5(const Vector3D& point) { m_points[4] = point; }
    virtual Vector3D getPoint6() { return m_points[5]; }
    virtual void setPoint6(const Vector3D& point) { m_points[5] = point; }
    virtual Vector3D getPoint7() { return m_points[6]; }
    virtual void setPoint7(const Vector3D& point) { m_points[6] = point; }
    virtual bool getSFlag() { return m_sFlag; }
    virtual void setSFlag(bool on) { m_sFlag = on; }
    virtual bool getSmoothed() { return m_smoothed; }
    virtual void setSmoothed(bool on) { m_smoothed = on; }
    virtual int getPattern() { return m_pattern; }
    virtual void setPattern(int pattern) { m_pattern = pattern; }
    virtual const CPlxFloatArray* getList1() const { return &m_lists[0]; }
    // Unlike the points, a list is handed out as a pointer to the member, so edits through it
    // change the node at once and no setter is needed.
    virtual CPlxFloatArray* getList1() { return &m_lists[0]; }
    virtual const CPlxFloatArray* getList2() const { return &m_lists[1]; }
    virtual CPlxFloatArray* getList2() { return &m_lists[1]; }
    virtual const CPlxFloatArray* getList3() const { return &m_lists[2]; }
    virtual CPlxFloatArray* getList3() { return &m_lists[2]; }
    AVZUR_RESERVED_SLOTS

    // The point by number, 1 to 7.
    Vector3D& point(int number) { return m_points[number - 1]; }
    // The number must be 1 to 3, as nothing checks it: list(3) is m_lists[2], the same list
    // getList3 gives.
    CPlxFloatArray& list(int number) { return m_lists[number - 1]; }

private:
    // Ends the second sub-tree together with this node, so pointers into that sub-tree become
    // invalid as well.
    ~CChessNode() { DestroyNode(m_second); }

    Vector3D m_points[7];
    bool m_smoothed = false;
    CPlxFloatArray m_lists[3];
    bool m_sFlag = false;
    int m_pattern = 2;
    CTCENode* m_second = nullptr;
};

} // namespace AvZur
