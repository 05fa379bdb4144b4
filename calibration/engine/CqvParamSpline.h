// The spline of one camera parameter of a sequence (a double, a 2-D or a
// 3-D vector) over shot numbers.
#pragma once

#include "calibration/engine/CqvHermiteSpline.h"
#include "calibration/engine/CqvParamSplineKey.h"

template <class T> class CqvParamSpline : public CqvHermiteSpline<CqvParamSplineKey<T>> {};
