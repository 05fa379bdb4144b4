// 2x2 matrix of doubles, row by row.
#pragma once

class CqvMatrix22 {
public:
    double a00 = 0.0, a01 = 0.0;
    double a10 = 0.0, a11 = 0.0;
};

double Determinant2x2(const CqvMatrix22& m);
// No determinant check: a singular matrix gives infinite or NaN entries.
CqvMatrix22 Invert2x2(const CqvMatrix22& m);
