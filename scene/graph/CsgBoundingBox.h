// Axis-aligned box: centre x, y, z then full size x, y, z. All-zero sizes
// mean empty, whatever the centre.
#pragma once

#include "foundation/geometry/CqvMatrix4.h"
#include "foundation/geometry/CqvVect3.h"

class CsgBoundingBox {
public:
    void Clear();
    void Set(double cx, double cy, double cz, double sx, double sy, double sz);
    void Union(const CsgBoundingBox& other);
    void ExtendByPoint(const CqvVect3<double>& point);
    CsgBoundingBox Transformed(const CqvMatrix4& matrix) const;

    bool IsEmpty() const { return m_values[3] == 0.0 && m_values[4] == 0.0 && m_values[5] == 0.0; }
    CqvVect3<double> GetCenter() const { return CqvVect3<double>(m_values[0], m_values[1], m_values[2]); }
    CqvVect3<double> GetSize() const { return CqvVect3<double>(m_values[3], m_values[4], m_values[5]); }
    double GetValue(int i) const { return m_values[i]; }
    bool operator==(const CsgBoundingBox&) const = default;

private:
    double m_values[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};
