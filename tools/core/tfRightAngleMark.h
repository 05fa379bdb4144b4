// The mark of the right-angle corner tool: the two legs of a right angle and
// the small square in its corner. Points the user has not placed yet are made
// up (50 units along the missing leg) and written back to the caller.
#pragma once

#include <array>

// The four segments as truncated integer end points: P0-P1, P1-P2 and the two
// far sides of the corner square (x0, y0, x1, y1 each).
using RightAngleSegments = std::array<std::array<int, 4>, 4>;

// Completes the points in place and computes the segments; false, with the
// arrays untouched, when no point is placed.
bool ComputeRightAngleMark(double x[3], double y[3], bool placed0, bool placed1, bool placed2,
                           RightAngleSegments& segments);

// Completes the points and draws the segments in one GL_LINES batch; colour,
// width and projection are the caller's.
void DrawRightAngleMark(double x[3], double y[3], bool placed0, bool placed1, bool placed2);
