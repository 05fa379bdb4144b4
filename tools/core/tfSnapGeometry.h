// Small geometry shared by the snapping engines: rays, projections and
// intersections of lines and planes, the world image of mesh elements and the
// pixel position of world points. Every direction shorter than kTinyLength is
// left alone rather than normalised.
#pragma once

#include "foundation/geometry/CqvPlane3D.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvVect3.h"
#include "tools/core/CqvLine3D.h"

class CqvFace;
class CsgCamera;
class CsgDrawContext;
class CsgMesh;

namespace tfsnap {

using Vect = CqvVect3<double>;

constexpr double kTinyLength = 1e-10;

double Length(const Vect& v);
// v itself when shorter than kTinyLength.
Vect Normalised(const Vect& v);
// The camera's -z axis in world space, unit.
Vect ViewDirection(const CsgCamera& camera);
// The cursor ray through a viewport point.
void PickRay(const CsgDrawContext& context, const CqvPoint& viewport, Vect& origin, Vect& direction);
Vect ProjectOnLine(const Vect& p, const CqvLine3D& line);
// Along the plane's normal onto the plane (normal taken as unit).
Vect ProjectOnPlane(const Vect& p, const CqvPlane3D& plane);
// False (out unchanged) when the ray runs along the plane within 1e-10.
bool IntersectPlane(const CqvPlane3D& plane, const Vect& origin, const Vect& direction, Vect& out);
// The point of the line nearest the ray; false (out unchanged) when parallel.
bool NearestPointOnLine(const CqvLine3D& line, const Vect& rayOrigin, const Vect& rayDirection, Vect& out);
// The crossing of two lines (the point of b nearest a); false when parallel.
bool IntersectLines(const CqvLine3D& a, const CqvLine3D& b, Vect& out);
// Viewport position of a world point; false when not finite or beyond the
// integer range, which is never near anything.
bool ProjectFinite(const CsgDrawContext& context, const Vect& world, double& x, double& y);
// Pixel distance between the projections of two world points.
bool PixelDistance(const CsgDrawContext& context, const Vect& a, const Vect& b, double& distance);
bool EdgeInWorld(CsgMesh& mesh, int index, Vect& first, Vect& second);
bool FaceNormalInWorld(const CsgMesh& mesh, const CqvFace* face, Vect& normal);

} // namespace tfsnap
