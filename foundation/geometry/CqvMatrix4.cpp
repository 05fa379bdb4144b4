/*
 * Multiplies and inverts 4x4 matrices, computes their determinant and maps points, treating a
 * point as a column vector with the translation in the fourth column. Invert4x4 builds the closed
 * form from the same 2x2 minors as Determinant4x4, while Inverse eliminates row by row with
 * pivoting on local copies. The two differ on singular input, so exchanging one for the other
 * changes results there. Only SetProduct writes to an existing matrix, namely this.
 */
#include "foundation/geometry/CqvMatrix4.h"

namespace {

// The 2x2 minors of the top two rows (s) and the bottom two rows (c); the
// 24-term expansion and every cofactor are sums of their products.
struct Minors {
    // Index 0 to 5 stands for the column pair 01, 02, 03, 12, 13, 23, in s and c alike.
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;
};

Minors MinorsOf(const CqvMatrix4& m) {
    Minors k;
    k.s0 = m.a00 * m.a11 - m.a10 * m.a01;
    k.s1 = m.a00 * m.a12 - m.a10 * m.a02;
    k.s2 = m.a00 * m.a13 - m.a10 * m.a03;
    k.s3 = m.a01 * m.a12 - m.a11 * m.a02;
    k.s4 = m.a01 * m.a13 - m.a11 * m.a03;
    k.s5 = m.a02 * m.a13 - m.a12 * m.a03;
    k.c5 = m.a22 * m.a33 - m.a32 * m.a23;
    k.c4 = m.a21 * m.a33 - m.a31 * m.a23;
    k.c3 = m.a21 * m.a32 - m.a31 * m.a22;
    k.c2 = m.a20 * m.a33 - m.a30 * m.a23;
    k.c1 = m.a20 * m.a32 - m.a30 * m.a22;
    k.c0 = m.a20 * m.a31 - m.a30 * m.a21;
    return k;
}

double DeterminantOf(const Minors& k) {
    // Each product pairs complementary columns, so the indices add up to 5. For diag(2, 3, 4, 5),
    // s0 = 6 and c5 = 20 give 120 and the other products are 0.
    return k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
}

} // namespace

double Determinant4x4(const CqvMatrix4& m) {
    return DeterminantOf(MinorsOf(m));
}

CqvMatrix4 Invert4x4(const CqvMatrix4& m) {
    const Minors k = MinorsOf(m);
    const double w = 1.0 / DeterminantOf(k);
    CqvMatrix4 r;
    // The cofactors are written already transposed: r.a01 is the cofactor of m.a10, hence built
    // from row 0 of m. Columns 0 and 1 of r use c, columns 2 and 3 use s.
    r.a00 = (m.a11 * k.c5 - m.a12 * k.c4 + m.a13 * k.c3) * w;
    r.a01 = (-m.a01 * k.c5 + m.a02 * k.c4 - m.a03 * k.c3) * w;
    r.a02 = (m.a31 * k.s5 - m.a32 * k.s4 + m.a33 * k.s3) * w;
    r.a03 = (-m.a21 * k.s5 + m.a22 * k.s4 - m.a23 * k.s3) * w;
    r.a10 = (-m.a10 * k.c5 + m.a12 * k.c2 - m.a13 * k.c1) * w;
    r.a11 = (m.a00 * k.c5 - m.a02 * k.c2 + m.a03 * k.c1) * w;
    r.a12 = (-m.a30 * k.s5 + m.a32 * k.s2 - m.a33 * k.s1) * w;
    r.a13 = (m.a20 * k.s5 - m.a22 * k.s2 + m.a23 * k.s1) * w;
    r.a20 = (m.a10 * k.c4 - m.a11 * k.c2 + m.a13 * k.c0) * w;
    r.a21 = (-m.a00 * k.c4 + m.a01 * k.c2 - m.a03 * k.c0) * w;
    r.a22 = (m.a30 * k.s4 - m.a31 * k.s2 + m.a33 * k.s0) * w;
    r.a23 = (-m.a20 * k.s4 + m.a21 * k.s2 - m.a23 * k.s0) * w;
    r.a30 = (-m.a10 * k.c3 + m.a11 * k.c1 - m.a12 * k.c0) * w;
    r.a31 = (m.a00 * k.c3 - m.a01 * k.c1 + m.a02 * k.c0) * w;
    r.a32 = (-m.a30 * k.s3 + m.a31 * k.s1 - m.a32 * k.s0) * w;
    r.a33 = (m.a20 * k.s3 - m.a21 * k.s1 + m.a22 * k.s0) * w;
    return r;
}

// Applied to a column vector, the result acts as right first, then left.
void CqvMatrix4::SetProduct(const CqvMatrix4& right, const CqvMatrix4& left) {
    // Read both operands whole before writing: this may alias either.
    double l[4][4], rt[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            l[r][c] = left(r, c);
            rt[r][c] = right(r, c);
        }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += l[r][k] * rt[k][c];
            (*this)(r, c) = sum;
        }
}

CqvVect3<double> CqvMatrix4::TransformPoint(const CqvVect3<double>& p) const {
    // The fourth coordinate of p is taken as 1, which adds the fourth column unscaled.
    return CqvVect3<double>(a00 * p.x + a01 * p.y + a02 * p.z + a03, a10 * p.x + a11 * p.y + a12 * p.z + a13,
                            a20 * p.x + a21 * p.y + a22 * p.z + a23);
}

CqvMatrix4 CqvMatrix4::Inverse() const {
    // The elimination runs over the OpenGL storage read as rows, i.e. over our
    // columns: a[k][j] is the element of row j and column k. The inverse of
    // the transpose is the transposed inverse, so b read back the same way is
    // the inverse.
    constexpr double kTiny = 1e-15;
    double a[4][4], b[4][4];
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j) {
            a[k][j] = (*this)(j, k);
            b[k][j] = k == j ? 1.0 : 0.0;
        }
    auto swapRows = [](double(&m)[4][4], int i, int j) {
        for (int c = 0; c < 4; ++c) {
            const double t = m[i][c];
            m[i][c] = m[j][c];
            m[j][c] = t;
        }
    };
    for (int i = 0; i < 4; ++i) {
        int best = i;
        // Squares compare magnitudes, so a pivot of -3 beats 2; on a tie the upper row stays.
        for (int j = i + 1; j < 4; ++j)
            if (a[j][i] * a[j][i] > a[best][i] * a[best][i])
                best = j;
        if (best != i) {
            swapRows(a, i, best);
            // b must repeat each row step made on a, since it is those steps, applied to the
            // identity, that turn it into the inverse.
            swapRows(b, i, best);
        }
        // The pivot is the largest entry left in its column, so when it is skipped the entries
        // below it are within kTiny of zero too.
        if (a[i][i] > kTiny || a[i][i] < -kTiny) {
            for (int r = i + 1; r < 4; ++r) {
                const double f = a[r][i] / a[i][i];
                for (int c = 0; c < 4; ++c) {
                    a[r][c] -= f * a[i][c];
                    b[r][c] -= f * b[i][c];
                }
                a[r][i] = 0.0;
            }
        }
    }
    for (int r = 0; r < 4; ++r) {
        // Copied first, because the loop overwrites a[r][r] when c reaches r.
        const double d = a[r][r];
        if (d > kTiny || d < -kTiny) {
            for (int c = 0; c < 4; ++c) {
                a[r][c] /= d;
                b[r][c] /= d;
            }
            a[r][r] = 1.0;
        }
    }
    for (int c = 0; c < 3; ++c)
        for (int j = c + 1; j < 4; ++j) {
            // Subtracting row j can refill the columns to its right, so j must ascend: each later
            // pass clears what the earlier ones left. f is a copy because a[c][j] changes at k ==
            // j.
            const double f = a[c][j];
            for (int k = 0; k < 4; ++k) {
                a[c][k] -= f * a[j][k];
                b[c][k] -= f * b[j][k];
            }
            a[c][j] = 0.0;
        }
    CqvMatrix4 out;
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            out(j, k) = b[k][j];
    return out;
}
