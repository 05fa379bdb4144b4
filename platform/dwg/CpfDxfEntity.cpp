#include "platform/dwg/CpfDxfEntity.h"

#include <cmath>

std::array<std::array<double, 4>, 4> CpfDxfEntity::BlockTransform() const {
    CpfDxfPoint n = normal;
    const double length = n.Length();
    n = length > 0 ? n * (1 / length) : CpfDxfPoint{0, 0, 1};
    const CpfDxfPoint ax = CpfDxfPoint::ArbitraryXAxis(n);
    const CpfDxfPoint ay = CpfDxfPoint::Cross(n, ax);
    const double r = rotation * 3.14159265358979323846 / 180;
    const double c = std::cos(r), s = std::sin(r);
    // Columns of the object system's axes after the rotation, scaled.
    const CpfDxfPoint cx = (ax * c + ay * s) * scale.x;
    const CpfDxfPoint cy = (ax * -s + ay * c) * scale.y;
    const CpfDxfPoint cz = n * scale.z;
    // The insertion point is given in the object system.
    const CpfDxfPoint p = Point(10);
    const CpfDxfPoint t = ax * p.x + ay * p.y + n * p.z;
    return {{{cx.x, cy.x, cz.x, t.x}, {cx.y, cy.y, cz.y, t.y}, {cx.z, cy.z, cz.z, t.z}, {0, 0, 0, 1}}};
}
