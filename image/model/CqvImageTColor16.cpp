#include "image/CqvImageT.h"

#include "image/CqvImageTArithmetic.inl"
#include "image/CqvImageTConversion.inl"
#include "image/CqvImageTGeometry.inl"
#include "image/CqvImageTSampling.inl"
#include "image/CqvImageTScaling.inl"

// The 16-bit colour and grey images (see CqvImageT.cpp).
template class CqvImageT<CqvColor16>;
template class CqvImageT<CqvGrayT<unsigned short>>;
