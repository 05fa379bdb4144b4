#include "texture/TxTexelRecords.h"

#include "texture/CqvTextureExtractor.h"
#include "texture/tests/ExtractorFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using txtest::FakeFace;
using txtest::FakeShot;
using X = CqvTextureExtractor;

constexpr double kSigma = 0.1;

double SharpenedZero(double sigma) {
    const double r = (1.0 - 0.0) / sigma;
    return std::exp(-0.5 * r * r);
}

// A face whose corners' normals lean apart, so that the normal a point's
// weights are taken along changes across it.
FakeFace BentFace() {
    FakeFace face({CqvVect3<double>(0, 0, 0), CqvVect3<double>(4, 0, 0), CqvVect3<double>(4, 4, 0)},
                  {CqvVect2<double>(0, 0), CqvVect2<double>(0.5, 0), CqvVect2<double>(0.5, 0.5)});
    for (int k = 0; k < 3; ++k) {
        const CqvVect3<double> n(0.5 * (k - 1), k == 1 ? 0.6 : -0.3, 1.0);
        face.corners[static_cast<std::size_t>(k)] = n * (1.0 / std::sqrt(n.Dot(n)));
    }
    return face;
}

struct Camera {
    CqvVect3<double> centre;
    double focal;
};

// The cameras asked one by one through the extractor, for the reference
// records, and the same cameras as the wide records take them.
class Records {
public:
    Records(const FakeFace& face, const std::vector<Camera>& cameras, double sigma = kSigma)
        : m_face(face), m_sigma(sigma) {
        for (const Camera& c : cameras) {
            m_owned.push_back(std::make_unique<FakeShot>(c.centre, c.focal));
            m_shots.Add(m_owned.back().get());
            m_x.push_back(c.centre.x);
            m_y.push_back(c.centre.y);
            m_z.push_back(c.centre.z);
            m_focal.push_back(c.focal);
        }
        m_extractor.SetShots(m_shots);
        m_normals = {face.GetNormal(),
                     {face.GetVertexNormal(0), face.GetVertexNormal(1), face.GetVertexNormal(2)}};
        m_list = {m_x.data(), m_y.data(), m_z.data(), m_focal.data(), static_cast<int>(cameras.size())};
    }

    // The point at barycentric (c1, c2) of the face, as the gathering has it.
    CqvVect3<double> Point(double c1, double c2) const {
        const CqvVect3<double>* p = m_face.points.data();
        return p[0] + (p[1] - p[0]) * c1 + (p[2] - p[0]) * c2;
    }

    // The exact path's numbers of a point, shot by shot.
    std::vector<int> Expected(double c1, double c2) const {
        std::vector<unsigned char> record;
        m_extractor.EncodeTexelWeights(&m_face, 1.0 - c1 - c2, c1, c2, Point(c1, c2), m_sigma, record);
        std::vector<int> codes(record.size() / 2);
        for (std::size_t s = 0; s < codes.size(); ++s)
            codes[s] = 10 * record[2 * s] + record[2 * s + 1];
        return codes;
    }

    // The wide records of the points (c1[k], c2[k]), four at a time, the
    // last four filled up with the last point; every record the wide path
    // settles must be the exact path's. The number it settles.
    int Check(const std::vector<double>& c1, const std::vector<double>& c2, const std::string& what) const {
        int settled = 0;
        const int count = static_cast<int>(c1.size());
        for (int q = 0; q < count; q += 4) {
            double a0[4], a1[4], a2[4];
            CqvVect3<double> p[4];
            for (int l = 0; l < 4; ++l) {
                const int k = std::min(q + l, count - 1);
                a1[l] = c1[static_cast<std::size_t>(k)];
                a2[l] = c2[static_cast<std::size_t>(k)];
                a0[l] = 1.0 - a1[l] - a2[l];
                p[l] = Point(a1[l], a2[l]);
            }
            std::vector<unsigned char> codes(4 * m_x.size() + 4, 0xee);
            const unsigned done = tx::TexelCodesWide(m_list, m_normals, a0, a1, a2, p, m_sigma,
                                                     SharpenedZero(m_sigma), codes.data());
            for (int l = 0; l < 4 && q + l < count; ++l) {
                if (((done >> l) & 1u) == 0)
                    continue;
                ++settled;
                const std::vector<int> expected = Expected(a1[l], a2[l]);
                for (std::size_t s = 0; s < expected.size(); ++s)
                    EXPECT_EQ(codes[4 * s + static_cast<std::size_t>(l)], expected[s])
                        << what << ": shot " << s << " at " << a1[l] << ", " << a2[l];
            }
        }
        return settled;
    }

private:
    const FakeFace& m_face;
    double m_sigma;
    std::vector<std::unique_ptr<FakeShot>> m_owned;
    CqvCollection<CqvTxShot_Itf*> m_shots;
    X m_extractor;
    std::vector<double> m_x, m_y, m_z, m_focal;
    tx::FaceNormals m_normals;
    tx::RecordShots m_list;
};

// Cameras round the face: in front at different distances and focals,
// behind it (z < 0), in its plane and a pair mirrored across the face.
const std::vector<Camera> kCameras = {
    {{2, 2, 10}, 100}, {{-3, 1, 6}, 80},   {{1, 1, -4}, 100}, {{2.5, 1, 9}, 130},
    {{5, 4, 3}, 250},  {{9, -2, 20}, 120}, {{0, 3, -9}, 60},  {{1, 6, 2}, 90},
    {{-1, 2, 5}, 110}, {{5, 2, 5}, 110},   {{8, 8, 0}, 70},   {{3, -5, 12}, 140},
};

std::vector<Camera> FirstCameras(std::size_t count) {
    return {kCameras.begin(), kCameras.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Random points over the face, for every count of shots from one past a
// multiple of four to twelve: the records the wide path settles are the
// exact path's, and away from ties and digit changes it settles nearly all.
TEST(TexelRecords, WideRecordsAreTheExactRecordsOfManyTexels) {
    const FakeFace face = BentFace();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (std::size_t shots = 1; shots <= kCameras.size(); ++shots) {
        const Records records(face, FirstCameras(shots));
        std::vector<double> c1, c2;
        for (int k = 0; k < 2001; ++k) {
            double a = unit(random), b = unit(random);
            if (a + b > 1.0) {
                a = 1.0 - a;
                b = 1.0 - b;
            }
            c1.push_back(a);
            c2.push_back(b);
        }
        EXPECT_GT(records.Check(c1, c2, std::to_string(shots) + " shots"), 1900) << shots << " shots";
    }
}

// Shots that tie: the same camera twice, and two cameras mirrored across
// the middle of a flat face, tie at every point of the mirror line. The
// later shot takes the key in the exact path: the wide path must not settle
// such a record on its own reckoning.
TEST(TexelRecords, TiedShotsGoTheExactWay) {
    FakeFace flat({CqvVect3<double>(0, 0, 0), CqvVect3<double>(4, 0, 0), CqvVect3<double>(4, 4, 0)},
                  {CqvVect2<double>(0, 0), CqvVect2<double>(0.5, 0), CqvVect2<double>(0.5, 0.5)});
    const std::vector<std::vector<Camera>> lists = {
        {{{2, 2, 10}, 100}, {{-3, 1, 6}, 80}, {{2, 2, 10}, 100}},
        {{{1, 1, 5}, 100}, {{5, 1, 5}, 100}, {{3, 9, 4}, 60}, {{3, -2, -3}, 50}, {{3, 1, 20}, 300}},
    };
    for (const std::vector<Camera>& cameras : lists) {
        const Records records(flat, cameras);
        // Points on the mirror line x = 3 of the second list.
        std::vector<double> c1, c2;
        for (int k = 0; k < 64; ++k) {
            c2.push_back(0.01 * k);
            c1.push_back(0.75 - c2.back());
        }
        records.Check(c1, c2, std::to_string(cameras.size()) + " tied shots");
    }
}

// A negative weight makes the smallest shot's normalised weight 1e-10 over
// the normalisations' denominator, a hair above the shots behind the face's
// 0: apart from it in the exact path for ordinary focals, the same
// sharpened value (so one entry, the later shot keeping it) for huge ones.
TEST(TexelRecords, SmallestNegativeWeightBesideTheShotsBehind) {
    const FakeFace face = BentFace();
    for (const double sigma : {0.1, 0.5})
        for (const double focal : {100.0, 1e5, 1e9, 1e12}) {
            // Grazing cameras see the bent face's normal lean away: negative
            // weights at some points, on either side.
            const Records records(face,
                                  {{{2, 2, 10}, focal},
                                   {{-30, 2, 1}, focal},
                                   {{1, 1, -4}, focal},
                                   {{34, 2, 1.5}, focal},
                                   {{2, -30, 2}, focal}},
                                  sigma);
            std::vector<double> c1, c2;
            for (int k = 0; k < 400; ++k) {
                c1.push_back(0.05 + 0.9 * (k % 20) / 20.0 * (1.0 - 0.05 * (k / 20)));
                c2.push_back(0.045 * (k / 20));
            }
            const std::string what = "sigma " + std::to_string(sigma) + ", focal " + std::to_string(focal);
            const int settled = records.Check(c1, c2, what);
            if (focal < 1e6) {
                EXPECT_GT(settled, 380) << what;
            }
        }
}

// Points where a shot's number changes: bisected along segments of the
// face down to neighbouring doubles, so that the shares lie as near a digit's
// change as the points allow. Settled records there must still be exact.
TEST(TexelRecords, RecordsAtDigitChangesAreExact) {
    const FakeFace face = BentFace();
    for (const std::size_t shots : {std::size_t(3), std::size_t(6), std::size_t(9)}) {
        const Records records(face, FirstCameras(shots));
        std::vector<double> c1, c2;
        // Segments from one corner region to another, cut in steps; where a
        // step changes a number, the change is bisected.
        const std::array<std::array<double, 4>, 3> segments = {
            std::array<double, 4>{0.05, 0.05, 0.9, 0.05}, {0.9, 0.05, 0.05, 0.9}, {0.1, 0.8, 0.3, 0.1}};
        for (const auto& [a0, b0, a1, b1] : segments) {
            constexpr int kSteps = 64;
            for (int k = 0; k < kSteps; ++k) {
                double lo = static_cast<double>(k) / kSteps, hi = static_cast<double>(k + 1) / kSteps;
                const auto at = [&](double t) {
                    return std::array<double, 2>{a0 + (a1 - a0) * t, b0 + (b1 - b0) * t};
                };
                const auto codes = [&](double t) { return records.Expected(at(t)[0], at(t)[1]); };
                const std::vector<int> low = codes(lo);
                if (low == codes(hi))
                    continue;
                for (int step = 0; step < 200 && std::nextafter(lo, hi) < hi; ++step) {
                    const double mid = 0.5 * (lo + hi);
                    if (mid <= lo || mid >= hi)
                        break;
                    (codes(mid) == low ? lo : hi) = mid;
                }
                for (double t : {std::nextafter(lo, 0.0), lo, hi, std::nextafter(hi, 1.0)}) {
                    c1.push_back(at(t)[0]);
                    c2.push_back(at(t)[1]);
                }
            }
        }
        ASSERT_GT(c1.size(), 40u) << shots << " shots";
        records.Check(c1, c2, std::to_string(shots) + " shots at digit changes");
    }
}

// The exponential the wide records sharpen with keeps its bound over the
// whole range the records ask, ends included.
TEST(TexelRecords, WideExponentialKeepsItsBound) {
    std::vector<double> as = {0.0, -0.0, -60.0, -50.0, -1e-300, -std::log(2.0) / 2, -0.5 * 10.0 * 10.0};
    for (int k = 0; k <= 600000; ++k)
        as.push_back(-60.0 * k / 600000.0);
    while (as.size() % 4 != 0)
        as.push_back(-1.0);
    double worst = 0.0;
    for (std::size_t k = 0; k < as.size(); k += 4) {
        double v[4];
        tx::ExpWide(as.data() + k, v);
        for (int l = 0; l < 4; ++l) {
            const long double exact = std::exp(static_cast<long double>(as[k + static_cast<std::size_t>(l)]));
            worst = std::max(worst, static_cast<double>(std::fabs((v[l] - exact) / exact)));
        }
    }
    EXPECT_LE(worst, tx::kExpBound);
}

// A shot whose centre and focal are kept, as a document shot's, so that the
// gathering takes the wide records; otherwise the fake shot.
class KeptShot final : public CqvTxShot_Itf {
public:
    KeptShot(CqvVect3<double> c, double f, CqvRGBA colour) : m_shot(c, f), m_colour(colour) {}
    int GetImageWidth() const override { return m_shot.GetImageWidth(); }
    int GetImageHeight() const override { return m_shot.GetImageHeight(); }
    CqvVect3<double> GetDirectionToCamera(const CqvVect3<double>& p) const override {
        return m_shot.GetDirectionToCamera(p);
    }
    double GetFocal() const override { return m_shot.GetFocal(); }
    bool GetCentre(CqvVect3<double>& c) const override {
        c = m_shot.centre;
        return true;
    }
    bool Project(const CqvVect3<double>& p, CqvVect2<double>& q, bool distort) const override {
        return m_shot.Project(p, q, distort);
    }
    bool HasDistortion() const override { return false; }
    CqvRGBA SampleColor(const CqvVect2<double>&) const override { return m_colour; }
    void LockImage() override {}
    void UnlockImage() override {}
    bool IsImageLocked() const override { return true; }

private:
    FakeShot m_shot;
    CqvRGBA m_colour;
};

// In per-texel mode with kept shot centres every texel of a face takes each
// shot's colour at the weight of its exact record: five shots (one behind
// the face, two the same camera), so that records settle both ways.
TEST(TexelRecords, PerTexelColoursWithKeptShotsFollowTheExactRecords) {
    constexpr int kSize = 48;
    FakeFace face = BentFace();
    CqvCollection<CqvTxFace3D_Itf*> faces;
    faces.Add(&face);
    const std::array<CqvRGBA, 5> colours = {CqvRGBA(200, 20, 20, 255), CqvRGBA(20, 200, 20, 255),
                                            CqvRGBA(20, 20, 200, 255), CqvRGBA(120, 120, 20, 255),
                                            CqvRGBA(20, 120, 120, 255)};
    const std::array<Camera, 5> cameras = {
        Camera{{1, 1, 10}, 100}, {{3, 3, 8}, 120}, {{6, -2, 5}, 90}, {{2, 2, -6}, 100}, {{3, 3, 8}, 120}};
    std::vector<std::unique_ptr<KeptShot>> owned;
    CqvCollection<CqvTxShot_Itf*> shots;
    for (std::size_t s = 0; s < cameras.size(); ++s) {
        owned.push_back(std::make_unique<KeptShot>(cameras[s].centre, cameras[s].focal, colours[s]));
        shots.Add(owned.back().get());
    }
    X extractor;
    extractor.SetShots(shots);
    extractor.SetFaces(faces);
    extractor.SetSize(kSize, kSize);
    ASSERT_EQ(extractor.ExtractPerTexel(), 0);
    std::unique_ptr<CqvImageT<CqvColor>> image(extractor.GetImage());
    ASSERT_NE(image, nullptr);
    const int checked =
        txtest::ExpectPerTexelColours(extractor, face, *image, kSize, colours, [](int, int) { return true; });
    EXPECT_GT(checked, 150);
}

} // namespace
