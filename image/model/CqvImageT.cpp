#include "image/CqvImageT.h"

#include "image/CqvImageTArithmetic.inl"
#include "image/CqvImageTConversion.inl"
#include "image/CqvImageTGeometry.inl"
#include "image/CqvImageTSampling.inl"
#include "image/CqvImageTScaling.inl"

// The ten pixel types of the library, instantiated two to a source file so that
// no single source holds the whole build up: here the 8-bit grey and colour.
template class CqvImageT<CqvGrayT<unsigned char>>;
template class CqvImageT<CqvColor>;
