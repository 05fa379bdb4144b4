// Closed-form roots of polynomials of degree one to four, real and complex, with
// multiplicities.
#pragma once

#include <cstddef>

// count roots, each a real then an imaginary part in roots[2i], roots[2i + 1].
struct polyRoots {
    int count;
    double* roots;
    int* multiplicities;
};

polyRoots* polyRootsAlloc(int n);
void polyRootsFree(polyRoots* r);
void polyRootsPrint(const polyRoots* r);

// With realOnly set, complex roots are left out. Each answers a new record, or null
// when memory runs out.
polyRoots* polySolveQuadratic(double a, double b, double c, int realOnly);
polyRoots* polySolveCubic(double a, double b, double c, double d, int realOnly);
polyRoots* polySolveQuartic(double a, double b, double c, double d, double e, int realOnly);

// Memory, or null after a line through perror: "Invalid", "Core" or "Unknown".
void* polyCheckedAlloc(std::size_t size);
