// The insertion object of a scene: axis, perspective-tool and repere
// points, the size axis and three visibility switches.
#pragma once

#include "zur/base/Vector2D.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxMgr;

enum ESizeAxis { eXAxis = 0, eYAxis = 1, eZAxis = 2 };

class CInsertionObject {
public:
    explicit CInsertionObject(CPlxMgr* manager) : m_manager(manager) {}
    CInsertionObject(const CInsertionObject&) = delete;
    CInsertionObject& operator=(const CInsertionObject&) = delete;

    // An index out of range warns; a getter then gives a zero vector and a
    // setter stores nothing.
    virtual bool isPresent() { return m_present; }
    virtual void setPresent(bool value) { m_present = value; }
    virtual Vector2D getAxesPosition(unsigned index);
    virtual void setAxesPosition(unsigned index, const Vector2D& position);
    virtual Vector2D getPerpectiveToolPosition(unsigned index);
    virtual void setPerpectiveToolPosition(unsigned index, const Vector2D& position);
    virtual Vector3D getReperePosition(unsigned index);
    virtual void setReperePosition(unsigned index, const Vector3D& position);
    virtual int getSizeAxis() { return m_sizeAxis; }
    virtual void setSizeAxis(int value) { m_sizeAxis = value; }
    virtual bool getAxesVisibility() { return m_axesVisible; }
    virtual void setAxesVisibility(bool value) { m_axesVisible = value; }
    virtual bool getModelVisibility() { return m_modelVisible; }
    virtual void setModelVisibility(bool value) { m_modelVisible = value; }
    virtual bool getPerpectiveToolVisibility() { return m_toolVisible; }
    virtual void setPerpectiveToolVisibility(bool value) { m_toolVisible = value; }
    AVZUR_RESERVED_SLOTS

private:
    CPlxMgr* m_manager;
    bool m_present = false;
    Vector2D m_axes[4];
    Vector2D m_tool[6];
    Vector3D m_repere[4];
    int m_sizeAxis = eXAxis;
    bool m_axesVisible = false;
    bool m_modelVisible = false;
    bool m_toolVisible = false;
};

using CPlxInsertionObject = CInsertionObject;

} // namespace AvZur
