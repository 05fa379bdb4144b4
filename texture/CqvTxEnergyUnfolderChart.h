// A patch packed into arrays for the energy unfolder's sparse solves.
#pragma once

#include <vector>

struct CqvTxChart {
    int pointCount = 0;
    // Three point indices per face, in the face's corner order.
    std::vector<int> corners;
    // Per face: twice its surface area and the rest shape of corner 0.
    std::vector<double> area, h, o, l;
    // Per point: its neighbours, the edges' weights and their sum.
    std::vector<int> neighbourStart, neighbour;
    std::vector<double> neighbourWeight, weightSum;
    // Per point: on an edge with one face.
    std::vector<char> border;
    // Per point: its 3-D position.
    std::vector<double> wx, wy, wz;

    int FaceCount() const { return static_cast<int>(corners.size() / 3); }
};
