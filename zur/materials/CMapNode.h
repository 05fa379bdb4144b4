// A map node: an image file reference with its projection frame and
// display settings. The projection node of a property is this node.
#pragma once

#include <string>

#include "zur/base/CPlxColor.h"
#include "zur/materials/CTCEChildNode.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurClamp.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// One link in a surface tree: the base class holds the parent pointer and owns the child below.
// CPlxProperty routes its map getters and setters to the first such node whose K flag is clear.
// The angle, the two fractions and the V value are clamped by their setters; the other setters
// store what they are given.
class CMapNode final : public CTCEChildNode {
public:
    // Only records the parent. The parent does not know this node until its SetChild is called, so
    // until then the creator owns it.
    explicit CMapNode(CTCENode* parent) : CTCEChildNode(parent) {}

    int GetKind() override { return eNodeMap; }
    // Lets code walking the tree through CTCENode reach this type without a cast; the other node
    // kinds answer null.
    CMapNode* AsMap() override { return this; }
    // Needs a node made with new. The base destructor then destroys the child, and so the whole
    // branch below.
    void Destroy() override { delete this; }

    // Points into m_file, so the pointer holds only until the file is set again or the node is
    // destroyed.
    virtual const char* getFile() { return m_file.c_str(); }
    virtual void setFile(const char* value) { m_file = value ? value : ""; }
    virtual bool getKFlag() { return m_kFlag; }
    // Setting this hides the node from CPlxProperty::findMapNode. If no other map node qualifies,
    // the property's next map setter puts a new one on top of the tree.
    virtual void setKFlag(bool value) { m_kFlag = value; }
    virtual Vector3D getAxisW() { return m_axisW; }
    // Stored as given, and not recomputed when axis U or V changes. CPlxProperty::setMapFrame is
    // the call that derives it from the other two.
    virtual void setAxisW(const Vector3D& value) { m_axisW = value; }
    virtual Vector3D getOrigin() { return m_origin; }
    virtual void setOrigin(const Vector3D& value) { m_origin = value; }
    virtual Vector3D getAxisU() { return m_axisU; }
    virtual void setAxisU(const Vector3D& value) { m_axisU = value; }
    virtual Vector3D getAxisV() { return m_axisV; }
    virtual void setAxisV(const Vector3D& value) { m_axisV = value; }
    virtual double getAngle() { return m_angle; }
    // Kept within its range; true when the value was inside.
    virtual bool setAngle(double value)
    {
        // The angle is limited, not wrapped: 400 is stored as 360, not 40, and the result is
        // false.
        const bool kept = clampReal(0.0, value, 360.0);
        m_angle = value;
        return kept;
    }
    virtual double getFactorV() { return m_factorV; }
    virtual void setFactorV(double value) { m_factorV = value; }
    virtual double getFactorU() { return m_factorU; }
    virtual void setFactorU(double value) { m_factorU = value; }
    virtual double getValue4() { return m_value4; }
    virtual void setValue4(double value) { m_value4 = value; }
    virtual double getFractionU() { return m_fractionU; }
    // Kept within its range; true when the value was inside.
    virtual bool setFractionU(double value)
    {
        const bool kept = clampReal(0.0, value, 1.0);
        m_fractionU = value;
        return kept;
    }
    virtual double getFractionV() { return m_fractionV; }
    // Kept within its range; true when the value was inside.
    virtual bool setFractionV(double value)
    {
        const bool kept = clampReal(0.0, value, 1.0);
        m_fractionV = value;
        return kept;
    }
    virtual double getXValue() { return m_xValue; }
    virtual void setXValue(double value) { m_xValue = value; }
    virtual double getYValue() { return m_yValue; }
    virtual void setYValue(double value) { m_yValue = value; }
    virtual double getValue24() { return m_value24; }
    virtual void setValue24(double value) { m_value24 = value; }
    virtual bool getXFlag() { return m_xFlag; }
    virtual void setXFlag(bool value) { m_xFlag = value; }
    virtual bool getYFlag() { return m_yFlag; }
    virtual void setYFlag(bool value) { m_yFlag = value; }
    virtual CPlxColor getColor23a() { return m_color23a; }
    virtual void setColor23a(const CPlxColor& value) { m_color23a = value; }
    // This is the colour that CPlxProperty::getMapColor and setMapColor work on, not 23a or 23b.
    virtual CPlxColor getColor23c() { return m_color23c; }
    virtual void setColor23c(const CPlxColor& value) { m_color23c = value; }
    virtual CPlxColor getColor23b() { return m_color23b; }
    virtual void setColor23b(const CPlxColor& value) { m_color23b = value; }
    virtual bool getCFlag3() { return m_cFlag3; }
    virtual void setCFlag3(bool value) { m_cFlag3 = value; }
    virtual bool getCFlag1() { return m_cFlag1; }
    virtual void setCFlag1(bool value) { m_cFlag1 = value; }
    virtual CPlxColor getCColor1() { return m_cColor1; }
    virtual void setCColor1(const CPlxColor& value) { m_cColor1 = value; }
    virtual bool getCFlag2() { return m_cFlag2; }
    virtual void setCFlag2(bool value) { m_cFlag2 = value; }
    virtual CPlxColor getCColor2() { return m_cColor2; }
    virtual void setCColor2(const CPlxColor& value) { m_cColor2 = value; }
    virtual bool getNFlag() { return m_nFlag; }
    virtual void setNFlag(bool value) { m_nFlag = value; }
    virtual bool getFlag17() { return m_flag17; }
    virtual void setFlag17(bool value) { m_flag17 = value; }
    virtual int getMode() { return m_mode; }
    // Takes any number, but CPlxProperty::getMapping reports -1 for a mode outside 0 to 5.
    virtual void setMode(int value) { m_mode = value; }
    virtual bool getPFlag() { return m_pFlag; }
    // Affects CPlxProperty::getMapping only in mode 1, where it selects between mapping 0 and 1.
    virtual void setPFlag(bool value) { m_pFlag = value; }
    virtual bool getIFlag() { return m_iFlag; }
    virtual void setIFlag(bool value) { m_iFlag = value; }
    virtual bool getVFlag() { return m_vFlag; }
    virtual void setVFlag(bool value) { m_vFlag = value; }
    virtual CPlxColor getColor21() { return m_color21; }
    virtual void setColor21(const CPlxColor& value) { m_color21 = value; }
    virtual double getVValue() { return m_vValue; }
    // Kept within its range; true when the value was inside.
    virtual bool setVValue(double value)
    {
        const bool kept = clampReal(0.0, value, 1.0);
        m_vValue = value;
        return kept;
    }
    AVZUR_RESERVED_SLOTS

    // The projection node's name is its file reference.
    const char* getName() { return getFile(); }
    // Overwrites m_file, so renaming the node changes which image it refers to.
    void setName(const char* name) { setFile(name); }

private:
    // Can write the fields directly, so the ranges above bind only values that come through the
    // setters.
    friend class CTCENodeIO;
    // Private, so outside code has to end a node through Destroy and cannot place one on the
    // stack.
    ~CMapNode() = default;

    std::string m_file;
    bool m_kFlag = false;
    Vector3D m_origin{0, 0, 0};
    // The default frame agrees with setMapFrame: (1,0,0) cross (0,1,0) gives (0,0,1).
    Vector3D m_axisW{0, 0, 1};
    Vector3D m_axisU{1, 0, 0};
    Vector3D m_axisV{0, 1, 0};
    double m_angle = 0.0;
    double m_factorU = 1.0;
    double m_factorV = 1.0;
    double m_value4 = 0.0;
    double m_fractionU = 0.5;
    double m_fractionV = 0.5;
    // True here, while CPlxProperty::getMapXYFlags reports false when there is no map node; making
    // a node through an unrelated setter therefore changes what it reports.
    bool m_xFlag = true;
    double m_xValue = 0.0;
    bool m_yFlag = true;
    double m_yValue = 0.0;
    CPlxColor m_cColor1;
    bool m_cFlag1 = false;
    CPlxColor m_cColor2;
    bool m_cFlag2 = false;
    bool m_cFlag3 = false;
    bool m_nFlag = false;
    bool m_flag17 = false;
    // With mode 0 a fresh node reads as mapping 6 through CPlxProperty::getMapping.
    int m_mode = 0;
    bool m_pFlag = false;
    bool m_iFlag = true;
    CPlxColor m_color21;
    bool m_vFlag = true;
    double m_vValue = 0.0;
    CPlxColor m_color23a;
    CPlxColor m_color23b;
    CPlxColor m_color23c;
    double m_value24 = 0.0;
};

using CProjectionNode = CMapNode;

} // namespace AvZur
