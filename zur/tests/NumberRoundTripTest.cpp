// Numbers of every magnitude written in the database forms and read back by
// both readers.
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

using namespace AvZur;

namespace {

// Returns the listed edge cases first, then random values of both signs from 1e-12 up to nearly
// 1e35, so some lie beyond the 1e30 limit. A count below the length of the list still returns the
// whole list.
std::vector<double> SeededDoubles(std::size_t count)
{
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 34);
    std::vector<double> values = {0.0,  -0.0,  1e-7, 4.9999e-7, 5e-7, 2147483647.0, 2147483647.5, -2147483648.0,
                                  1e30, -1e30, 1e31, 9.999999, 0.9999995, 1.0000005, 123.4564999999};
    while (values.size() < count) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        // The lowest bit of a further draw picks the sign, so positive and negative values are
        // about equally frequent.
        values.push_back(random() & 1 ? -v : v);
    }
    return values;
}

// Puts the values one after another into a single text, which the readers must then split again in
// the same order.
std::string Written(const std::vector<double>& values)
{
    zurtest::TextOutput out;
    for (double v : values)
        out.writer.writeDouble(v);
    return out.text();
}

// Each value read back lies within half the last written decimal of the
// value (below 2^31, where six decimals are written), and writing what was
// read gives the same text again.
void Check(const std::vector<double>& values, const std::vector<double>& read, const std::string& first)
{
    // Must hold before the loop indexes both vectors. An ASSERT leaves only this function, so the
    // calling test carries on with its next step.
    ASSERT_EQ(read.size(), values.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The writer limits magnitudes to 1e30, so 1e31 is expected back as 1e30.
        const double v = std::clamp(values[i], -1e30, 1e30);
        if (std::fabs(v) < 2147483648.0) {
            // The allowance adds two steps between neighbouring doubles, which matters for large
            // values: just below 2^31 one step is about 2.4e-7, near half the sixth decimal
            // itself.
            const double error = std::fabs(read[i] - v);
            worst = std::max(worst, error);
            // Half the sixth decimal, and the rounding of text to double and back.
            ASSERT_LE(error, 5e-7 + 2 * (std::nextafter(std::fabs(v), HUGE_VAL) - std::fabs(v)))
                << i << ": " << v << " read " << read[i];
        } else {
            // Larger values are judged by relative error: at 1e30 a difference of 1e15 is
            // accepted.
            ASSERT_NEAR(read[i], v, std::fabs(v) * 1e-15) << i;
        }
    }
    const std::string second = Written(read);
    // Both ends have to be reached; otherwise a text that is merely the beginning of the other
    // would pass.
    const auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(a == first.end() && b == second.end())
        << "first difference at byte " << (a - first.begin()) << ": "
        << first.substr(std::size_t(std::max<std::ptrdiff_t>(a - first.begin() - 40, 0)), 80);
}

TEST(NumberRoundTrip, AMillionDoublesThroughBothReaders)
{
    const std::vector<double> values = SeededDoubles(1000000);
    const std::string first = Written(values);

    zurtest::TextInput in(first);
    std::vector<double> read;
    read.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        read.push_back(in.reader.readDouble());
    Check(values, read, first);

    CZurMemoryStream source(first);
    // The scanner works on the source through a pointer, so the source is declared first and
    // outlives it.
    CPlxNumberScanner scanner(nullptr, &source);
    std::vector<double> scanned;
    scanned.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        scanned.push_back(scanner.readDouble());
    Check(values, scanned, first);
}

TEST(NumberRoundTrip, IntegersRoundTripAndOutOfRangeOnesFail)
{
    std::mt19937 random(51);
    // The smallest value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    std::vector<std::int32_t> values = {0, 1, -1, 2147483647, -2147483647 - 1, 1000000000};
    // The generator yields unsigned 32-bit numbers; the cast turns the upper half negative, for
    // example 4294967295 into -1.
    for (int i = 0; i < 20000; ++i)
        values.push_back(static_cast<std::int32_t>(random()));
    zurtest::TextOutput out;
    for (std::int32_t v : values)
        out.writer.writeInt(v);

    zurtest::TextInput in(out.text());
    CZurMemoryStream source(out.text());
    CPlxNumberScanner scanner(nullptr, &source);
    for (std::int32_t v : values) {
        ASSERT_EQ(in.reader.readInt(), v);
        ASSERT_EQ(scanner.readInt(), v);
    }

    // The first two lie one past either end of the range, the third would become 0 if cut to 32
    // bits, and the last does not fit 64 bits either.
    for (const char* text : {"2147483648", "-2147483649", "4294967296", "99999999999999999999"}) {
        zurtest::TextInput bad(text);
        EXPECT_THROW(bad.reader.readInt(), std::runtime_error) << text;
        CZurMemoryStream badSource(text);
        CPlxNumberScanner badScanner(nullptr, &badSource);
        EXPECT_THROW(badScanner.readInt(), std::runtime_error) << text;
        // A fresh input, since the failed read above may have consumed the text; here the token is
        // read first and converted separately.
        zurtest::TextInput token(text);
        EXPECT_THROW(token.reader.readToken().toInt(), std::runtime_error) << text;
    }
}

} // namespace
