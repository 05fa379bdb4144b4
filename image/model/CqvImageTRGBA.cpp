/*
 * Instantiates the image template for both four-channel pixels, with its .inl bodies included
 * first so they get compiled.
 */
#include "image/model/CqvImageT.h"

#include "image/model/CqvImageTArithmetic.inl"
#include "image/model/CqvImageTConversion.inl"
#include "image/model/CqvImageTGeometry.inl"
#include "image/model/CqvImageTSampling.inl"
#include "image/model/CqvImageTScaling.inl"

// The images with alpha (see CqvImageT.cpp).
template class CqvImageT<CqvRGBA>;
template class CqvImageT<CqvRGBA16>;
