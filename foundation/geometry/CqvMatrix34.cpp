#include "foundation/geometry/CqvMatrix34.h"

CqvMatrix34 Invert3x4(const CqvMatrix34& m) {
    const CqvMatrix33 r = Invert3x3(CqvMatrix33::FromMatrix34(m));
    const CqvVect3<double> t = m.GetColumn(3);
    const CqvVect3<double> rt = r.Transform(t);
    return CqvMatrix34(r, CqvVect3<double>(-rt.x, -rt.y, -rt.z));
}
