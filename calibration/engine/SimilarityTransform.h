// The similarity (uniform scale, rotation, translation) that carries one set
// of 3-D points onto another, and its rotation step over unit directions.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <span>

// T (4x4 row-major) = [s R | t; 0 0 0 1] with target ~ s R source + t, the
// scale sqrt(summed squared target deviations / summed squared source
// deviations) about the means. Points equal to their mean move the mean only.
// False, T untouched, when there is no point, fewer targets than sources, a
// non-finite point, fewer than two deviating pairs, all source deviations
// parallel, or a failed solve.
bool EstimateSimilarityTransform(std::span<const CqvVect3<double>> source,
                                 std::span<const CqvVect3<double>> target, double t[16]);

// R (row-major) taking each unit source direction as close as possible onto
// its target (closed-form unit quaternion). False, R untouched, for fewer
// than two pairs, fewer targets than sources, all sources parallel or a
// failed solve.
bool RotationFromDirectionPairs(std::span<const CqvVect3<double>> source,
                                std::span<const CqvVect3<double>> target, double r[9]);
