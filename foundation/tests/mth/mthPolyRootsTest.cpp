// Closed-form polynomial roots against known roots, with multiplicities.
#include "foundation/mth/mthPolyRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <vector>

namespace {

using cplx = std::complex<double>;

// A plain number such as 1.0 in the table converts to a complex root with imaginary part 0, so
// real roots need no special form.
struct Expected {
    cplx root;
    int multiplicity;
};

struct RootCase {
    const char* what;
    int degree; // 2, 3 or 4: coefficients from c[0] (highest)
    // A lower degree fills only the front: a quadratic sets c[0] to c[2] and the rest stay zero,
    // which solve() does not read.
    double c[5];
    // Handed unchanged to the solver. With 1 the complex roots are left out, so x^2 + 1 expects an
    // empty list.
    int realOnly;
    std::vector<Expected> roots;
};

// Any degree other than 2 or 3 goes to the quartic solver. The caller owns the returned record and
// releases it with polyRootsFree.
polyRoots* solve(const RootCase& k) {
    const double* c = k.c;
    switch (k.degree) {
    case 2:
        return polySolveQuadratic(c[0], c[1], c[2], k.realOnly);
    case 3:
        return polySolveCubic(c[0], c[1], c[2], c[3], k.realOnly);
    default:
        return polySolveQuartic(c[0], c[1], c[2], c[3], c[4], k.realOnly);
    }
}

const cplx I(0.0, 1.0);

// A zero leading coefficient lowers the real degree: {0, 2, -4} is 2x - 4 with the one root 2.
// Multiplicities come from the factored form: {1, -2, 0, 2, -1} is (x - 1)^3 (x + 1), hence 1
// three times and -1 once.
const RootCase kCases[] = {
    {"double root", 2, {1, -2, 1}, 0, {{1.0, 2}}},
    {"complex pair", 2, {1, 0, 1}, 0, {{I, 1}, {-I, 1}}},
    {"complex pair left out", 2, {1, 0, 1}, 1, {}},
    {"linear through the quadratic", 2, {0, 2, -4}, 0, {{2.0, 1}}},
    {"two real", 2, {2, -2, -12}, 0, {{3.0, 1}, {-2.0, 1}}},
    {"triple root", 3, {1, -3, 3, -1}, 0, {{1.0, 3}}},
    {"single and double", 3, {1, 0, -3, 2}, 0, {{-2.0, 1}, {1.0, 2}}},
    {"three real", 3, {1, 0, -1, 0}, 0, {{0.0, 1}, {1.0, 1}, {-1.0, 1}}},
    {"real and complex pair", 3, {1, 0, 1, 0}, 0, {{0.0, 1}, {I, 1}, {-I, 1}}},
    {"real only of x^3 + x", 3, {1, 0, 1, 0}, 1, {{0.0, 1}}},
    {"scaled cubic with shift", 3, {2, -12, 22, -12}, 0, {{1.0, 1}, {2.0, 1}, {3.0, 1}}},
    {"cubic with leading zero", 3, {0, 1, -2, 1}, 0, {{1.0, 2}}},
    {"biquadratic", 4, {1, 0, -5, 0, 4}, 0, {{1.0, 1}, {-1.0, 1}, {2.0, 1}, {-2.0, 1}}},
    {"biquadratic with complex roots", 4, {1, 0, -3, 0, -4}, 0, {{2.0, 1}, {-2.0, 1}, {I, 1}, {-I, 1}}},
    {"biquadratic real only", 4, {1, 0, -3, 0, -4}, 1, {{2.0, 1}, {-2.0, 1}}},
    {"fourfold root", 4, {1, -4, 6, -4, 1}, 0, {{1.0, 4}}},
    {"two double roots", 4, {1, -6, 13, -12, 4}, 0, {{1.0, 2}, {2.0, 2}}},
    {"four distinct real", 4, {1, -10, 35, -50, 24}, 0, {{1.0, 1}, {2.0, 1}, {3.0, 1}, {4.0, 1}}},
    {"two complex pairs", 4, {1, -2, 3, -2, 2}, 0, {{I, 1}, {-I, 1}, {1.0 + I, 1}, {1.0 - I, 1}}},
    {"two real and a complex pair", 4, {1, 0, 0, 0, -1}, 0, {{1.0, 1}, {-1.0, 1}, {I, 1}, {-I, 1}}},
    {"double root and a complex pair real only", 4, {1, -2, 2, -2, 1}, 1, {{1.0, 2}}},
    {"triple root and a single", 4, {1, -2, 0, 2, -1}, 0, {{1.0, 3}, {-1.0, 1}}},
    {"scaled quartic", 4, {-3, 0, 3, 0, 0}, 0, {{0.0, 2}, {1.0, 1}, {-1.0, 1}}},
    {"quartic with leading zero", 4, {0, 1, 0, -1, 0}, 0, {{0.0, 1}, {1.0, 1}, {-1.0, 1}}},
};

class PolyRoots : public testing::TestWithParam<RootCase> {};

TEST_P(PolyRoots, FindsTheKnownRoots) {
    const RootCase& k = GetParam();
    polyRoots* r = solve(k);
    // A result without roots must still be a record with count 0, not null.
    ASSERT_NE(r, nullptr);
    // The same set with the same multiplicities, in any order.
    std::vector<bool> used(k.roots.size(), false);
    // The count is of distinct roots: x^2 - 2x + 1 gives 1, not 2. With equal counts and the used
    // flags, a full match is one to one.
    ASSERT_EQ(r->count, static_cast<int>(k.roots.size())) << k.what;
    for (int i = 0; i < r->count; ++i) {
        // Roots lie as interleaved pairs: root i has its real part at 2i and its imaginary part at
        // 2i + 1.
        const cplx got(r->roots[2 * i], r->roots[2 * i + 1]);
        bool found = false;
        for (std::size_t e = 0; e < k.roots.size(); ++e) {
            // Repeated roots are found to about eps^(1/multiplicity).
            const double tol = k.roots[e].multiplicity >= 3 ? 1e-4 : k.roots[e].multiplicity == 2 ? 1e-7 : 1e-9;
            if (!used[e] && std::abs(got - k.roots[e].root) < tol && r->multiplicities[i] == k.roots[e].multiplicity) {
                used[e] = found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << k.what << ": root " << got << " multiplicity " << r->multiplicities[i];
    }
    polyRootsFree(r);
}

// GoogleTest allows only letters, digits and underscores in parameter names, and they must be
// unique: "real only of x^3 + x" becomes real_only_of_x_3___x. Two descriptions that differ only
// in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Degrees1To4, PolyRoots, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(PolyRootsRecord, PrintsEachRoot) {
    // The discriminant is 4 - 20 = -16, so the roots are 1 + 2i and 1 - 2i. The text also fixes
    // their order, positive imaginary part first.
    polyRoots* r = polySolveQuadratic(1, -2, 5, 0);
    testing::internal::CaptureStdout();
    polyRootsPrint(r);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "x = 1.000000 + i* 2.000000 multiplicite = 1\nx = 1.000000 + i* -2.000000 multiplicite = 1\n");
    polyRootsFree(r);
    // A record for zero roots exists but has no root array, and is still released in the usual
    // way.
    polyRoots* none = polyRootsAlloc(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->roots, nullptr);
    polyRootsFree(none);
}

} // namespace
