// The spline of the rotations of a sequence over shot numbers: Hermite
// interpolation of rotation vectors in the tangent space of unit
// quaternions. Two keys with free tangents turn at constant angular
// velocity about a fixed axis.
#pragma once

#include "calibration/engine/CqvHermiteSpline.h"
#include "calibration/engine/CqvQuaternionSplineKey.h"

class CqvQuaternionSpline : public CqvHermiteSpline<CqvQuaternionSplineKey> {};
