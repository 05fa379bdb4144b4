#include "image/CqvImageT.h"

#include "image/CqvImageTArithmetic.inl"
#include "image/CqvImageTConversion.inl"
#include "image/CqvImageTGeometry.inl"
#include "image/CqvImageTSampling.inl"
#include "image/CqvImageTScaling.inl"

// The floating-point grey images (see CqvImageT.cpp).
template class CqvImageT<CqvGrayT<float>>;
template class CqvImageT<CqvGrayT<double>>;
