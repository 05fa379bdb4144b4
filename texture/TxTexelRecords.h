#pragma once

#include "foundation/geometry/CqvVect3.h"

// The per-texel weight records of four texels at a time: the same digits as
// a record worked out texel by texel, or word that a texel needs that path.
namespace tx {

// A face's normal and its corners' normals, the same at every point of it.
struct FaceNormals {
    CqvVect3<double> face, corners[3];
};

// The normal a point's weights are taken along: the corners' normals
// blended at the point, made unit, and a fifth of the face's normal.
CqvVect3<double> BlendedNormal(const FaceNormals& normals, double c0, double c1, double c2);

// BlendedNormal of count points, bit for bit.
void BlendedNormals(const FaceNormals& normals, const double* c0, const double* c1, const double* c2,
                    int count, CqvVect3<double>* out);

// Shots whose centres and focals never change, coordinate by coordinate.
struct RecordShots {
    static constexpr int kMaxShots = 64;
    const double *x = nullptr, *y = nullptr, *z = nullptr, *focal = nullptr;
    int count = 0;
};

// Whether TexelCodesWide can settle any texel on this processor.
bool HasWideTexelCodes();

// The records of four points (barycentric c0, c1, c2 on the face, place p)
// for sharpening sigma (from 0.01 on; below it no point settles), zero the
// sharpened weight of 0 as the exact path
// has it: codes[4 s + l] = 10 d1 + d2 of shot s at point l, 0 for a shot the
// record leaves out. Bit l of the result is set where point l's codes are
// written; the others lie too near a digit's boundary or a tie of two
// weights for the shortcuts taken here, and need the exact path.
unsigned TexelCodesWide(const RecordShots& shots, const FaceNormals& normals, const double* c0,
                        const double* c1, const double* c2, const CqvVect3<double>* p, double sigma,
                        double zero, unsigned char* codes);

// The exponential the records sharpen with, of four values in [-60, 0], and
// its bound on the relative error against e^a.
constexpr double kExpBound = 2e-15;
void ExpWide(const double* a, double* out);

} // namespace tx
