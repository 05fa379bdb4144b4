// The stored node of a contour: its coordinates and a flag byte that the
// contour editor carries along with the node.
#pragma once

#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

template <class T> struct CqvContourNode;

template <> struct CqvContourNode<CqvVect2<double>> {
    double x = 0.0;
    double y = 0.0;
    unsigned char flag = 0;
};

template <> struct CqvContourNode<CqvVect3<double>> {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    unsigned char flag = 0;
};
