/*
 * Checks how shot parameters are constrained and where their values are kept. A constraint turns a
 * value into a lower and an upper bound by its kind; CqvShotOptions maps parameter bits to
 * constraints and to doubles in records. A bit's constraint has effect only while the bit is in
 * m_mask, and GetParameterBounds works from the value stored before the call. Angles are stored in
 * radians but constrained in degrees, so their bounds pass through a conversion both ways.
 */
#include "calibration/graph/residuals/CqvShotOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

TEST(ParameterConstraint, BoundsPerKind) {
    struct Case {
        const char* name;
        CqvParameterConstraint constraint;
        double value, lower, upper;
    };
    const double big = std::numeric_limits<double>::max();
    const auto make = [](int kind, int exponent, double lower, double upper, int percent) {
        CqvParameterConstraint c;
        c.kind = kind, c.exponent = exponent, c.lower = lower, c.upper = upper, c.percent = percent;
        return c;
    };
    // A decimal constraint spans one unit of the given power of ten upwards from the value:
    // exponent -2 takes 1.5 to just below 1.51. A percentage spans both sides: 10 percent of 50
    // gives 45 to 55. A range ignores the value, even one outside it such as 100.
    const Case cases[] = {
        {"free", make(0, 0, 1, 2, 0), 3.0, -big, big},
        {"fixed", make(1, 0, 1, 2, 0), 3.25, 3.25, 3.25},
        {"decimal -2", make(2, -2, 0, 0, 0), 1.5, 1.5, 1.51 - 2.220446049250313e-16},
        // A positive exponent stays finite: a step of 10.
        {"decimal +1", make(2, 1, 0, 0, 0), 20.0, 20.0, 30.0 - 2.220446049250313e-16},
        {"range", make(3, 0, -1.0, 4.0, 0), 100.0, -1.0, 4.0},
        {"percentage", make(4, 0, 0, 0, 10), 50.0, 45.0, 55.0},
        {"percentage of a negative value", make(4, 0, 0, 0, 10), -50.0, -55.0, -45.0},
        {"unknown kind", make(9, 0, 1, 2, 5), 7.0, -big, big},
    };
    for (const Case& c : cases) {
        double lower = 0.0, upper = 0.0;
        c.constraint.ComputeBounds(c.value, lower, upper);
        // The tolerance is relative, since the bounds reach from about 1 to the largest double.
        EXPECT_NEAR(lower, c.lower, 1e-12 * std::fabs(c.lower)) << c.name;
        EXPECT_NEAR(upper, c.upper, 1e-12 * std::fabs(c.upper)) << c.name;
        // For a negative value the percentage must still give ordered bounds, -55 to -45 rather
        // than the reverse.
        EXPECT_LE(lower, upper) << c.name;
    }
}

TEST(ParameterConstraint, BoundsHoldTheValueTheyWereMadeFrom) {
    // Rounding of c v must not leave the value out of its own bounds, for
    // plain values and for angles through degrees and back.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> values(-1000.0, 1000.0);
    // These kinds derive their bounds from the value itself. Fixed and 0 percent are the hardest,
    // as the interval has no width to absorb a rounding error.
    const struct {
        int kind, exponent, percent;
    } constraints[] = {{1, 0, 0}, {2, -1, 0}, {2, 1, 0}, {2, 0, 0}, {2, -3, 0}, {4, 0, 0}, {4, 0, 5}};
    for (const auto& k : constraints) {
        CqvShotOptions options;
        // The mask sets the eleven bits from 1 to 1024, so the constraints below are in force.
        options.m_mask = 0x7FF;
        // Bit 64 is the focal length, bounded as it stands; bit 16 is a rotation angle, bounded
        // through degrees.
        for (const int bit : {64, 16}) {
            options.m_constraints[bit].kind = k.kind;
            options.m_constraints[bit].exponent = k.exponent;
            options.m_constraints[bit].percent = k.percent;
        }
        int outside = 0;
        for (int i = 0; i < 20000; ++i) {
            // Odd rounds shrink the value to about 1 at most, so both large and small magnitudes
            // meet the rounding.
            const double v = values(random) / (i % 2 == 0 ? 1.0 : 997.0);
            double lower = 0.0, upper = 0.0;
            options.m_constraints[64].ComputeBounds(v, lower, upper);
            // Written as a negated test so that a bound that is not a number counts as outside
            // too.
            outside += !(lower <= v && v <= upper);
            for (const int bit : {64, 16}) {
                // The value has to be stored first, because GetParameterBounds reads it from the
                // record.
                options.GetParameterValue(bit) = v;
                options.GetParameterBounds(bit, lower, upper);
                outside += !(lower <= v && v <= upper);
            }
        }
        EXPECT_EQ(outside, 0) << "kind " << k.kind << " exponent " << k.exponent << " percent " << k.percent;
    }
}

TEST(ShotOptions, ValuesLiveInTheirRecords) {
    CqvShotOptions options;
    // Record number 0: the default record.
    options.m_recordNumbers[64] = 0;
    options.GetParameterValue(64) = 1200.0;
    EXPECT_EQ(options.m_defaultRecord.focalLength, 1200.0);
    // Record number 2: record 1, created on demand.
    options.m_recordNumbers[256] = 2;
    options.GetParameterValue(256) = 320.0;
    // Record numbers count from 1, with 0 kept for the default record, so number 2 is index 1.
    EXPECT_EQ(options.m_records[1].principalPoint[0], 320.0);
    EXPECT_EQ(options.m_defaultRecord.principalPoint[0], 0.0);

    // Each bit's double, in the record's order.
    CqvShotOptions fresh;
    // Listed in the order of the stored doubles, which is not numeric order: 64 follows 512, and
    // 1024 comes before 128. With 10 to 20 written in turn, two bits sharing a double would show
    // up as a wrong value.
    const int bits[] = {1, 2, 4, 8, 16, 32, 256, 512, 64, 1024, 128};
    for (int i = 0; i < 11; ++i)
        fresh.GetParameterValue(bits[i]) = 10.0 + i;
    const CqvShotParameterRecord& r = fresh.m_defaultRecord;
    const double stored[11] = {r.centre[0],   r.centre[1],   r.centre[2],         r.rotation[0],
                               r.rotation[1], r.rotation[2], r.principalPoint[0], r.principalPoint[1],
                               r.focalLength, r.distortion,  r.aspectRatio};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(stored[i], 10.0 + i) << bits[i];
    // Any other bit reads the first double.
    EXPECT_EQ(fresh.GetParameterValue(2048), 10.0);
}

TEST(ShotOptions, StatesFollowTheMask) {
    CqvShotOptions options;
    options.m_constraints[1].kind = CqvParameterConstraint::Fixed;
    options.m_constraints[64].kind = CqvParameterConstraint::Range;
    options.m_constraints[128].kind = CqvParameterConstraint::Free;
    // The kinds are set but the mask is still empty, so no state holds, not even free.
    EXPECT_FALSE(options.IsParameterFixed(1));
    EXPECT_FALSE(options.IsParameterBounded(64));
    EXPECT_FALSE(options.IsParameterFree(128));
    EXPECT_FALSE(options.HasBoundedParameter());
    options.m_mask = 1 | 64 | 128;
    EXPECT_TRUE(options.IsParameterFixed(1));
    // A fixed parameter does not count as bounded; the range on bit 64 is what makes
    // HasBoundedParameter true below.
    EXPECT_FALSE(options.IsParameterBounded(1));
    EXPECT_TRUE(options.IsParameterBounded(64));
    EXPECT_TRUE(options.IsParameterFree(128));
    EXPECT_FALSE(options.IsParameterFixed(128));
    EXPECT_TRUE(options.HasBoundedParameter());
}

TEST(ShotOptions, AngleBoundsInDegrees) {
    CqvShotOptions options;
    options.m_mask = 16;
    options.m_constraints[16].kind = CqvParameterConstraint::Percentage;
    options.m_constraints[16].percent = 10;
    options.GetParameterValue(16) = 0.5;
    double lower = 0.0, upper = 0.0;
    options.GetParameterBounds(16, lower, upper);
    // A percentage is the same in either unit: 0.5 less and plus 10 percent.
    EXPECT_NEAR(lower, 0.45, 1e-15);
    EXPECT_NEAR(upper, 0.55, 1e-15);
    // Known to a whole degree: 28.6479 degrees gives [28.6479, 29.6479) degrees.
    options.m_constraints[16].kind = CqvParameterConstraint::Decimal;
    options.m_constraints[16].exponent = 0;
    options.GetParameterBounds(16, lower, upper);
    EXPECT_NEAR(lower, 0.5, 1e-15);
    // One degree is about 0.01745 radians, so the upper bound is close to 0.51745. A step of one
    // taken in radians would give 1.5 instead.
    EXPECT_NEAR(upper, 0.5 + M_PI / 180.0, 1e-12);
}
