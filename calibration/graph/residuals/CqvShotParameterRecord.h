// The eleven camera parameter values of a shot, in the order the lock table
// stores them; all zero when created.
#pragma once

struct CqvShotParameterRecord {
    double centre[3] = {0.0, 0.0, 0.0};
    double rotation[3] = {0.0, 0.0, 0.0};
    double principalPoint[2] = {0.0, 0.0};
    double focalLength = 0.0;
    double distortion = 0.0;
    double aspectRatio = 0.0;
};
