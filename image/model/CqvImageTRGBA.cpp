#include "image/CqvImageT.h"

#include "image/CqvImageTArithmetic.inl"
#include "image/CqvImageTConversion.inl"
#include "image/CqvImageTGeometry.inl"
#include "image/CqvImageTSampling.inl"
#include "image/CqvImageTScaling.inl"

// The images with alpha (see CqvImageT.cpp).
template class CqvImageT<CqvRGBA>;
template class CqvImageT<CqvRGBA16>;
