// Written by app/tests/data/epipolar_reference.py (OpenCV 4.6.0); do not edit.
#pragma once

namespace epipolar {

constexpr int kWidth = 640, kHeight = 480;
constexpr double kFocal = 800, kCx = 320, kCy = 240;
constexpr double kCentreA[3] = {6, 3, 8};
constexpr double kTargetA[3] = {0, 0, 0};
constexpr double kCentreB[3] = {-7, 2, 7};
constexpr double kTargetB[3] = {0.2, -0.1, 0};
constexpr int kLocatorCount = 4;
constexpr double kLocators[4][3] = {{1, 1, 1}, {-1, 1, 1}, {1, -1, 1}, {0.5, 0.25, -0.75}};
// Markers: the locators' pixels in shot A and in shot B.
constexpr double kMarkersA[4][2] = {{338.157054798, 189.565217391}, {207.565929904, 167.692307692}, {337.045398382, 355.918367347}, {383.814907201, 215.550561798}};
constexpr double kMarkersB[4][2] = {{422.866422811, 155.148159504}, {308.765554983, 168.747660353}, {418.786734654, 310.232552325}, {295.902529484, 203.802371036}};
// The epipolar line in shot A (a x + b y + c = 0) of each marker in shot B.
constexpr double kEpilinesA[4][3] = {{0.0971954787947, -0.99526531081, 155.800349737}, {0.0860404256502, -0.996291646635, 149.211385361}, {0.265481682406, -0.96411590398, 253.667182789}, {0.118700321995, -0.992930125214, 168.467693973}};

} // namespace epipolar
