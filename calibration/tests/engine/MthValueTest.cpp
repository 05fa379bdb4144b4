// The matrix and vector values over the mth library.
#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"

#include <gtest/gtest.h>

namespace {

// Each value spells out its position, row in the tens and column in the units, so a swapped index
// shows at once: (2, 1) holds 21 and (1, 2) holds 12.
CqvMthMatrix Filled(int rows, int columns) {
    CqvMthMatrix m(rows, columns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            m.At(i, j) = 10 * i + j;
    return m;
}

TEST(MthMatrix, TransposedAccessAndCopies) {
    const CqvMthMatrix a = Filled(2, 3);
    const CqvMthMatrix t = a.Transposed();
    ASSERT_EQ(t.GetRows(), 3);
    ASSERT_EQ(t.GetColumns(), 2);
    // Transposing sets a flag and leaves the stored values in their order; At has to take the flag
    // into account.
    EXPECT_EQ(t.Get().transposed, 1);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(t.At(j, i), a.At(i, j));
    // The same stored array, in the same order.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(t.Get().values[k], a.Get().values[k]);

    const CqvMthMatrix copy = t;
    EXPECT_EQ(copy.Get().transposed, 1);
    // A copy keeps the flag but owns a separate array. Its (2, 1) is the (1, 2) of the matrix
    // before transposing, hence 12.
    EXPECT_NE(copy.Get().values, t.Get().values);
    EXPECT_EQ(copy.At(2, 1), 12.0);
}

TEST(MthMatrix, AssignmentOfEverySize) {
    struct Case {
        const char* name;
        int targetRows, targetColumns; // 0 x 0: a target without storage
        int sourceRows, sourceColumns;
    };
    const Case cases[] = {
        {"same size", 2, 3, 2, 3},      {"same count, other shape", 3, 2, 2, 3},
        {"smaller target", 2, 2, 3, 4}, {"larger target", 4, 4, 2, 3},
        {"empty target", 0, 0, 2, 3},   {"empty source", 2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvMthMatrix target = c.targetRows ? Filled(c.targetRows, c.targetColumns) : CqvMthMatrix();
        // Sources arrive transposed, so assignment must carry the flag along with the values: a
        // source listed as 2 x 3 is assigned as 3 x 2.
        const CqvMthMatrix source =
            c.sourceRows ? Filled(c.sourceRows, c.sourceColumns).Transposed() : CqvMthMatrix();
        target = source;
        EXPECT_EQ(target.IsEmpty(), source.IsEmpty());
        EXPECT_EQ(target.GetRows(), source.GetRows());
        EXPECT_EQ(target.GetColumns(), source.GetColumns());
        for (int i = 0; i < source.GetRows(); ++i)
            for (int j = 0; j < source.GetColumns(); ++j)
                EXPECT_EQ(target.At(i, j), source.At(i, j));
    }
    CqvMthMatrix self = Filled(2, 2);
    // Going through a reference makes this a self-assignment that compilers do not warn about. The
    // values must survive it, so the target's storage cannot be dropped before the source is read.
    const CqvMthMatrix& alias = self;
    self = alias;
    EXPECT_EQ(self.At(1, 1), 11.0);
}

TEST(MthMatrix, Operations) {
    // The determinant is 1, so the inverse is [1 -1; -1 2].
    CqvMthMatrix a(2, 2);
    a.At(0, 0) = 2;
    a.At(0, 1) = 1;
    a.At(1, 0) = 1;
    a.At(1, 1) = 1;
    const CqvMthMatrix inverse = a.Inverse();
    const CqvMthMatrix product = a * inverse;
    EXPECT_NEAR(product.At(0, 0), 1.0, 1e-15);
    EXPECT_NEAR(product.At(0, 1), 0.0, 1e-15);
    EXPECT_EQ(a.Negated().At(0, 1), -1.0);
    EXPECT_EQ(a.Scaled(3.0).At(0, 0), 6.0);
    EXPECT_EQ(a.Scaled(0.0).At(1, 1), 0.0);

    const CqvMthMatrix b = Filled(3, 3);
    const CqvMthVector column = b.Column(2);
    ASSERT_EQ(column.GetLength(), 3);
    EXPECT_EQ(column[1], 12.0);
    // Column 3 is one past the last. Out-of-range requests and mismatched sizes answer with an
    // empty value, which callers have to test for.
    EXPECT_TRUE(b.Column(3).IsEmpty());
    // Both ends of the row and column ranges are included: rows 1 to 2 and columns 0 to 1. Entry
    // (1, 1) of the block is therefore (2, 1) of b, which is 21.
    const CqvMthMatrix block = b.SubMatrix(1, 2, 0, 1);
    ASSERT_EQ(block.GetRows(), 2);
    EXPECT_EQ(block.At(1, 1), 21.0);
    EXPECT_TRUE(b.SubMatrix(0, 3, 0, 0).IsEmpty());

    CqvMthVector v(3);
    v[0] = 1;
    v[1] = 0;
    v[2] = 0;
    // Multiplying by the first unit vector picks out the first column of b: 0, 10, 20.
    const CqvMthVector bv = b * v;
    ASSERT_EQ(bv.GetLength(), 3);
    EXPECT_EQ(bv[2], 20.0);
    EXPECT_TRUE((a * v).IsEmpty());
    EXPECT_TRUE((a * b).IsEmpty());

    double array[9] = {};
    b.Transposed().CopyMatrix3x3ToArray(array);
    // The copy follows the logical order, not the stored one: entry (0, 1) of the transpose is (1,
    // 0) of b, so 10. Copying the raw array would give 1.
    EXPECT_EQ(array[1], 10.0);
    const CqvMthMatrix scale = CqvMthMatrix::MakeScaleMatrix4(2.5);
    EXPECT_EQ(scale.At(2, 2), 2.5);
    EXPECT_EQ(scale.At(3, 3), 1.0);
    EXPECT_EQ(scale.At(0, 3), 0.0);
    EXPECT_TRUE(CqvMthMatrix(0, 3).IsEmpty());
}

TEST(MthVector, AssignmentAndOperations) {
    CqvMthVector four(4);
    CqvMthVector three(3);
    for (int i = 0; i < 3; ++i)
        three[i] = i + 1;
    // Assignment takes over the length of the source, here shrinking from 4 to 3, and copies the
    // values into separate storage.
    four = three;
    ASSERT_EQ(four.GetLength(), 3);
    EXPECT_EQ(four[2], 3.0);
    EXPECT_NE(four.Get().values, three.Get().values);
    CqvMthVector empty;
    four = empty;
    EXPECT_TRUE(four.IsEmpty());
    empty = three;
    EXPECT_EQ(empty.GetLength(), 3);

    const CqvMthVector n = three.Normalized();
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-15);
    EXPECT_EQ(three.Negated()[1], -2.0);
    CqvMthVector x(3), y(3);
    x[0] = 1, x[1] = 0, x[2] = 0;
    y[0] = 0, y[1] = 1, y[2] = 0;
    const CqvMthVector z = CqvMthVector::Cross(x, y);
    // Starting from 9 shows that the copy really overwrites the components, zeros included.
    CqvVect3<double> out(9, 9, 9);
    z.CopyVectorToVect3(out);
    EXPECT_EQ(out.z, 1.0);
    EXPECT_EQ(out.x, 0.0);
    CqvMthVector d = three;
    d -= three;
    EXPECT_EQ(d[2], 0.0);
    // Subtracting a vector of another length empties d instead of leaving its old values.
    d -= CqvMthVector(2);
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_TRUE(CqvMthVector(-1).IsEmpty());
}

} // namespace
