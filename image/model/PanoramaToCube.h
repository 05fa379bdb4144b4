// Turns a 360-degree panorama (spherical, that is equirectangular, or
// cylindrical) into the six faces of a cube around the viewpoint.
//
// Each face is a new square 8-bit colour image of side 2 n, n the integer part
// of the panorama's radius R = width / 2 pi, cleared to black; the caller owns
// the faces. Side faces front, right, back and left start at a quarter turn's
// eighth of the panorama width and follow each other a quarter of the width
// apart; up and down close the cube. Every face pixel is one sample of the
// panorama by the given kind; pixels whose ray leaves the panorama stay black.
// A face that cannot be made comes back null and the answer is false.
#pragma once

#include "image/model/CqvColor.h"
#include "image/model/CqvImage.h"

template <class P> class CqvImageT;

using CqvCubeFace = CqvImageT<CqvColor>;

bool SphericalToCube(const CqvImageT<CqvColor>& panorama, CqvCubeFace*& front, CqvCubeFace*& left,
                     CqvCubeFace*& back, CqvCubeFace*& right, CqvCubeFace*& up, CqvCubeFace*& down,
                     CqvImage::Tinterpolation kind);
bool CylindricalToCube(const CqvImageT<CqvColor>& panorama, CqvCubeFace*& front, CqvCubeFace*& left,
                       CqvCubeFace*& back, CqvCubeFace*& right, CqvCubeFace*& up, CqvCubeFace*& down,
                       CqvImage::Tinterpolation kind);

// Side of the faces made from a panorama of this width: 2 trunc(width / 2 pi).
int CubeFaceSide(int panoramaWidth);
