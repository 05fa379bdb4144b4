// The cut set of a billboard: its texture with the frame it is laid in and
// up to two cut-out colours. No setter checks its value.
#pragma once

#include <string>

#include "zur/base/CPlxColor.h"
#include "zur/base/Vector3D.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// Plain storage in which no setter changes another field. The frame is kept as an origin, two axes
// and a separate width and height, so a new axis does not alter the size.
class CPlxBillboardTexture final {
public:
    CPlxBillboardTexture() = default;
    CPlxBillboardTexture(const CPlxBillboardTexture&) = delete;
    CPlxBillboardTexture& operator=(const CPlxBillboardTexture&) = delete;

    // Never null; "" when empty.
    virtual const char* getURL() { return m_url.c_str(); }
    // Null clears the URL. A pointer taken earlier from getURL may no longer be valid afterwards.
    virtual void setURL(const char* url) { m_url = url ? url : ""; }
    virtual const Vector3D* getOrigin() { return &m_origin; }
    // Takes a reference, so there is no null case as in CPlxBillboardInfo::SetNormal; the vector
    // is copied.
    virtual void setOrigin(const Vector3D& origin) { m_origin = origin; }
    virtual const Vector3D* getXAxis() { return &m_xAxis; }
    virtual void setXAxis(const Vector3D& axis) { m_xAxis = axis; }
    virtual const Vector3D* getYAxis() { return &m_yAxis; }
    virtual void setYAxis(const Vector3D& axis) { m_yAxis = axis; }
    virtual double getWidth() { return m_width; }
    virtual void setWidth(double width) { m_width = width; }
    virtual double getHeight() { return m_height; }
    virtual void setHeight(double height) { m_height = height; }
    virtual bool getCutOut1() { return m_cutOut1; }
    // Switching the cut-out off keeps its colour, which is there again when it is switched back
    // on.
    virtual void setCutOut1(bool on) { m_cutOut1 = on; }
    // Gives the stored colour whether or not getCutOut1 is true, so a caller has to test the
    // switch itself.
    virtual const CPlxColor* getCutOut1Color() { return &m_cutOut1Color; }
    virtual void setCutOut1Color(const CPlxColor& color) { m_cutOut1Color = color; }
    virtual bool getCutOut2() { return m_cutOut2; }
    virtual void setCutOut2(bool on) { m_cutOut2 = on; }
    virtual const CPlxColor* getCutOut2Color() { return &m_cutOut2Color; }
    virtual void setCutOut2Color(const CPlxColor& color) { m_cutOut2Color = color; }
    virtual bool getCutSet() { return m_cutSet; }
    // Independent of the two cut-out switches: setting it turns neither of them on or off.
    virtual void setCutSet(bool on) { m_cutSet = on; }
    AVZUR_RESERVED_SLOTS

    // The texture name of the cut set is its URL.
    const char* getName() { return getURL(); }
    // Writes the same string as setURL: after setName("a"), getURL also returns "a", and a null
    // name clears both.
    void setName(const char* name) { setURL(name); }

private:
    std::string m_url;
    Vector3D m_origin;
    Vector3D m_xAxis;
    Vector3D m_yAxis;
    // The size starts at zero and stays there until it is set; it is not worked out from the axes.
    double m_width = 0.0;
    double m_height = 0.0;
    bool m_cutOut1 = false;
    CPlxColor m_cutOut1Color;
    bool m_cutOut2 = false;
    CPlxColor m_cutOut2Color;
    bool m_cutSet = false;
};

} // namespace AvZur
