/*
 * Instantiates the image template in full for two wide integer grey pixels; the .inl bodies must
 * be included before those lines.
 */
#include "image/model/CqvImageT.h"

#include "image/model/CqvImageTArithmetic.inl"
#include "image/model/CqvImageTConversion.inl"
#include "image/model/CqvImageTGeometry.inl"
#include "image/model/CqvImageTSampling.inl"
#include "image/model/CqvImageTScaling.inl"

// The wide integer grey images (see CqvImageT.cpp).
template class CqvImageT<CqvGrayT<unsigned int>>;
template class CqvImageT<CqvGrayT<unsigned long>>;
