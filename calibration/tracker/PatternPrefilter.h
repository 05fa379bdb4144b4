// Laplacian of Gaussian (sigma 2, Deriche's recursive filters) of image
// regions into float channel images, for the pattern tracker. Every region is
// read with a margin of 8 pixels; a region whose margin leaves the image, or a
// channel image of another size than the region, leaves the channel images as
// they were and answers false.
#pragma once

#include "calibration/tracker/CqvPointTrack.h"
#include "calibration/tracker/CqvRecursiveFilter.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"

using CqvChannelImage = CqvImageT<CqvGrayT<float>>;

// Coefficients of the Gaussian's derivative of the given order (0 to 4).
void DericheCoefficients(double sigma, int order, double n[4], double m[4], double d[4]);
CqvRecursiveFilter DericheFilter(double sigma, int order);
// Filters [first, end) as one sequence; values outside it count as 0.
void RecursiveFilterSequence(const double* first, const double* end, double* out,
                             const CqvRecursiveFilter& filter);

bool LaplacianOfGaussianGray(const CqvImageT<CqvGrayT<unsigned char>>& image, int left, int top,
                             CqvChannelImage& channel, int w, int h);
// channels: red, green, blue.
bool LaplacianOfGaussianChannels(const CqvImageT<CqvColor>& image, int left, int top,
                                 CqvChannelImage channels[3], int w, int h, double red, double green,
                                 double blue);
// One weighted sum of the channels, filtered once and written into all three.
bool LaplacianOfGaussianWeighted(const CqvImageT<CqvColor>& image, int left, int top,
                                 CqvChannelImage channels[3], int w, int h, double red, double green,
                                 double blue);
// Both regions under the track's colour settings; mode 3 stores its weights in the track.
bool PrefilterColorChannels(const CqvImageT<CqvColor>& pattern, int patternLeft, int patternTop,
                            CqvChannelImage patternChannels[3], int patternW, int patternH,
                            const CqvImageT<CqvColor>& search, int searchLeft, int searchTop,
                            CqvChannelImage searchChannels[3], int searchW, int searchH,
                            CqvPointTrack& track);
// Raw red, green and blue values, no margin needed.
bool CopyColorChannels(const CqvImageT<CqvColor>& image, int left, int top, CqvChannelImage channels[3],
                       int w, int h);
