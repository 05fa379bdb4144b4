#include "image/model/CqvImageT.h"

#include "image/model/CqvImageTArithmetic.inl"
#include "image/model/CqvImageTConversion.inl"
#include "image/model/CqvImageTGeometry.inl"
#include "image/model/CqvImageTSampling.inl"
#include "image/model/CqvImageTScaling.inl"

// The ten pixel types of the library, instantiated two to a source file so that
// no single source holds the whole build up: here the 8-bit grey and colour.
template class CqvImageT<CqvGrayT<unsigned char>>;
template class CqvImageT<CqvColor>;
