#include "image/model/CqvImageT.h"

#include "image/model/CqvImageTArithmetic.inl"
#include "image/model/CqvImageTConversion.inl"
#include "image/model/CqvImageTGeometry.inl"
#include "image/model/CqvImageTSampling.inl"
#include "image/model/CqvImageTScaling.inl"

// The floating-point grey images (see CqvImageT.cpp).
template class CqvImageT<CqvGrayT<float>>;
template class CqvImageT<CqvGrayT<double>>;
