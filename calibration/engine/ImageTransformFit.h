// How well one image-to-image transform explains the positions that two shots
// give the features they share: translation, similarity, affine or projective.
#pragma once

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect2.h"

#include <map>
#include <span>
#include <utility>

// Summed squared x and y residuals of a fit, pixels squared. fitted tells a
// perfect fit (0, 0) from one that could not be made.
struct ImageTransformResidual {
    double sx = 0.0;
    double sy = 0.0;
    bool fitted = false;
};

using ImagePointPair = std::pair<CqvVect2<double>, CqvVect2<double>>;

// kind 0 translation, 1 similarity, 2 affine, 3 projective. No common id, too
// few for the kind, a failed solve or another kind: (0, 0) and not fitted.
ImageTransformResidual FitImageTransform(const std::map<int, CqvVect2<double>>& a,
                                         const std::map<int, CqvVect2<double>>& b, unsigned kind);

// H mapping each first point onto its second, least squares; h is written only
// on success (affine: at least three pairs, projective: at least four).
bool FitAffine2D(std::span<const ImagePointPair> pairs, CqvMatrix33& h);
bool FitProjective2D(std::span<const ImagePointPair> pairs, CqvMatrix33& h);

void Add2D(CqvVect2<double>& a, const CqvVect2<double>& b);
void Subtract2D(CqvVect2<double>& a, const CqvVect2<double>& b);
