#include "image/CqvImageT.h"

#include "image/CqvImageTArithmetic.inl"
#include "image/CqvImageTConversion.inl"
#include "image/CqvImageTGeometry.inl"
#include "image/CqvImageTSampling.inl"
#include "image/CqvImageTScaling.inl"

// The wide integer grey images (see CqvImageT.cpp).
template class CqvImageT<CqvGrayT<unsigned int>>;
template class CqvImageT<CqvGrayT<unsigned long>>;
