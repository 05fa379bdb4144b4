// "L": a named 3-D point of a project, with its position and display colour.
// GetName and SetName are the locator's name ("n"). The pivots of its scene
// object ("rpx" to "spz") are object-space points, as "RP" and "SP" of a
// transform hold them; zero, the default, is not written.
#pragma once

#include "qvml/geometry/CqvmlColor.h"
#include "qvml/geometry/CqvmlPosition.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

class CqvmlLocator : public CxmlElement
{
public:
    CqvmlLocator();
    static const TqvmlAttributeTable<CqvmlLocator>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetName(const std::string& name) { m_locatorName = name; }
    const std::string& GetName() const { return m_locatorName; }
    void SetU(int u) { m_u = u; }
    int GetU() const { return m_u; }
    void SetA(bool a) { m_a = a; }
    bool GetA() const { return m_a; }
    void SetD(bool d) { m_d = d; }
    bool GetD() const { return m_d; }

    void SetRotationPivot(double x, double y, double z) { m_rpx = x, m_rpy = y, m_rpz = z; }
    double GetRotationPivotX() const { return m_rpx; }
    double GetRotationPivotY() const { return m_rpy; }
    double GetRotationPivotZ() const { return m_rpz; }
    void SetScalingPivot(double x, double y, double z) { m_spx = x, m_spy = y, m_spz = z; }
    double GetScalingPivotX() const { return m_spx; }
    double GetScalingPivotY() const { return m_spy; }
    double GetScalingPivotZ() const { return m_spz; }

    CqvmlPosition* AddPosition();
    CqvmlPosition* GetPosition() { return m_position; }
    const CqvmlPosition* GetPosition() const { return m_position; }

    CqvmlColor* AddColor();
    CqvmlColor* GetColor() { return m_color; }
    const CqvmlColor* GetColor() const { return m_color; }

private:
    int m_id = 0;
    std::string m_locatorName;
    int m_u = 3;
    bool m_a = false;
    bool m_d = true;
    double m_rpx = 0, m_rpy = 0, m_rpz = 0;
    double m_spx = 0, m_spy = 0, m_spz = 0;
    CqvmlPosition* m_position = nullptr;
    CqvmlColor* m_color = nullptr;
};
