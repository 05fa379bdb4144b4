/*
 * Feeds texts to the integer and double validators and compares the verdicts with fixed
 * expectations. One test takes its rows from a table in the code, another reads them from a text
 * file, and both build fresh validators for a row, so a limit set earlier cannot change a later
 * verdict. The mantissa edit is checked on its own, for the format string that follows from its
 * number of decimals.
 */
#include "toolkit/controls/CqvEditableMantissa.h"
#include "toolkit/controls/CqvValidatorDouble.h"
#include "toolkit/controls/CqvValidatorInteger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct Case {
    const char* text;
    bool integer;
    bool real;
};

} // namespace

TEST(CqvValidatorTest, TableOfTexts) {
    // A true verdict does not mean a complete number: "", "-" and "2.5e" pass too. 2147483648 is
    // one past the 32-bit maximum, so it fails as an integer and passes as a double.
    const Case cases[] = {
        {"007", true, true},
        {"-12", true, true},
        {"0", true, true},
        {"", true, true},
        {"-", true, true},
        {"12a", false, false},
        {"+5", false, false},
        {"1.0", false, true},
        {"--3", false, false},
        {"2147483647", true, true},
        {"-2147483648", true, true},
        {"2147483648", false, true},
        {"3000000000", false, true},
        {"-2147483649", false, true},
        {"99999999999999999999", false, false},
        {"1.5", false, true},
        {"1.500", false, true},
        {".5", false, true},
        {"1.2345678", false, false},
        {"abc", false, false},
        {"1.5.2", false, false},
        {"2.5e-3", false, true},
        {"-2.5e10", false, true},
        {"1e5", false, true},
        {"2.5e", false, true},
        {"2.5E3", false, false},
        {"2.5e--3", false, false},
        {"2.5e3000000000", false, false},
    };
    for (const Case& c : cases) {
        CqvValidatorInteger integer;
        CqvValidatorDouble real;
        EXPECT_EQ(integer.Validate(CqvString(c.text)), c.integer) << "[" << c.text << "]";
        EXPECT_EQ(real.Validate(CqvString(c.text)), c.real) << "[" << c.text << "]";
    }

    // A minimum of 0 refuses the minus sign, in the exponent only the minimum of -1 holds.
    CqvValidatorInteger natural;
    natural.SetMin(0.0);
    EXPECT_FALSE(natural.Validate(CqvString("-1")));
    EXPECT_TRUE(natural.Validate(CqvString("0")));
    CqvValidatorDouble positive;
    positive.SetRange(0.0, 10.0);
    EXPECT_FALSE(positive.Validate(CqvString("-1.5")));
    EXPECT_TRUE(positive.Validate(CqvString("1.5e-2")));
    EXPECT_DOUBLE_EQ(positive.GetMin(), 0.0);

    // The base accepts anything.
    CqvValidator any;
    EXPECT_TRUE(any.Validate(CqvString("--x")));
}

// Verdicts worked out by tests/data/make_validator_cases.py with Python's own
// number parsing and "%f" printing.
TEST(CqvValidatorTest, AgreesWithTheReferenceScript) {
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/validator_cases.txt");
    ASSERT_TRUE(in.is_open());
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // The last bracket ends the text, so the text may hold a ']' itself. In a line such as
        // "[-12] 1 1" it is at 4, the text is the 3 characters from 1, and the verdict digits are
        // at 6 and 8.
        const std::size_t close = line.rfind(']');
        ASSERT_NE(close, std::string::npos) << line;
        const std::string text = line.substr(1, close - 1);
        const bool integer = line[close + 2] == '1', real = line[close + 4] == '1';
        CqvValidatorInteger integerValidator;
        CqvValidatorDouble realValidator;
        EXPECT_EQ(integerValidator.Validate(CqvString(text)), integer) << "[" << text << "]";
        EXPECT_EQ(realValidator.Validate(CqvString(text)), real) << "[" << text << "]";
        ++count;
    }
    // Without this count an empty or shortened case file would pass, since the loop would simply
    // check fewer lines.
    EXPECT_EQ(count, 2000);
}

TEST(CqvValidatorTest, MantissaDecimals) {
    CqvEditableMantissa mantissa;
    EXPECT_EQ(mantissa.GetDecimals(), 3);
    EXPECT_EQ(mantissa.GetFormat(), CqvString("%.3lf"));
    EXPECT_EQ(mantissa.FormatValue(1.5), CqvString("1.500"));
    // A negative count is refused and the 3 decimals stay, while 0 is a valid count.
    mantissa.SetDecimals(-1);
    EXPECT_EQ(mantissa.GetDecimals(), 3);
    mantissa.SetDecimals(0);
    EXPECT_EQ(mantissa.GetFormat(), CqvString("%.0lf"));
    EXPECT_EQ(mantissa.FormatValue(2.4), CqvString("2"));
}
