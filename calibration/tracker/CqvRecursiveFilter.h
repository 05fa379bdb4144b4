// Coefficients of a fourth-order recursive filter: a causal part (n over the
// input at k .. k-3, d over the output at k-1 .. k-4) and an anticausal part
// (m over the input at k+1 .. k+4, the same d over the output at k+1 .. k+4).
#pragma once

struct CqvRecursiveFilter {
    double n[4] = {0, 0, 0, 0};
    double m[4] = {0, 0, 0, 0};
    double d[4] = {0, 0, 0, 0};
};
