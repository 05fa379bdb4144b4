// The colour gathering on several threads gives the image of one thread,
// byte for byte, in every shot mode.
#include "texture/CqvTextureExtractor.h"

#include "texture/tests/ExtractorFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using txtest::FakeFace;
using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// A camera above a bumpy sheet, its image a scaled top view; colours vary
// within a pixel so that any texel coloured from another place shows.
// Pure functions of their arguments: safe to ask from several threads.
class SheetShot final : public CqvTxShot_Itf {
public:
    SheetShot(int id, V3 centre, bool distorted) : m_id(id), m_centre(centre), m_distorted(distorted) {}
    int GetImageWidth() const override { return 2000; }
    int GetImageHeight() const override { return 2000; }
    V3 GetDirectionToCamera(const V3& p) const override { return m_centre - p; }
    double GetFocal() const override { return 500.0 + 40.0 * m_id; }
    bool Project(const V3& p, V2& q, bool undistorted) const override {
        const double bend = !undistorted && m_distorted ? 1.01 : 1.0;
        q = V2((100.0 * (p.x - m_centre.x) + 1000.0) * bend, (100.0 * (p.y - m_centre.y) + 1000.0) * bend);
        return q.x > 0 && q.x < 2000 && q.y > 0 && q.y < 2000;
    }
    bool HasDistortion() const override { return m_distorted; }
    CqvRGBA SampleColor(const V2& q) const override {
        const auto level = [](double v) { return static_cast<unsigned char>(static_cast<long long>(v) % 230 + 20); };
        return CqvRGBA(level(q.x * 7.3 + 31 * m_id), level(q.y * 5.1), level((q.x + q.y) * 3.7), 255);
    }
    void LockImage() override { m_locked = true; }
    void UnlockImage() override { m_locked = false; }
    bool IsImageLocked() const override { return m_locked; }
    bool AnswersBatchesConcurrently() const override { return true; }
    int GetId() const { return m_id; }

private:
    int m_id;
    V3 m_centre;
    bool m_distorted;
    bool m_locked = false;
};

// Hides a different part of the sheet from every shot.
class StripedVisibility final : public CqvTxVisibility_Itf {
public:
    bool IsVisible(const V3& p, const CqvTxFace3D_Itf*, const V2&) override {
        return std::sin(3.0 * p.x + m_shot) * std::cos(2.0 * p.y) < 0.5;
    }
    void BeginShot(CqvTxShot_Itf* shot) override { m_shot = static_cast<SheetShot*>(shot)->GetId(); }
    void EndShot(CqvTxShot_Itf*) override {}
    void Prepare(const CqvCollection<std::uint32_t>&) override {}
    bool AnswersBatchesConcurrently() const override { return true; }

private:
    int m_shot = 0;
};

struct Sheet {
    // n x n cells over the unit square of texture space, two triangles each.
    explicit Sheet(int n) {
        const auto point = [n](int i, int j) {
            const double x = 4.0 * i / n, y = 4.0 * j / n;
            return V3(x, y, 0.3 * std::sin(1.7 * x) * std::cos(1.3 * y));
        };
        const auto uv = [n](int i, int j) { return V2(0.02 + 0.96 * i / n, 0.02 + 0.96 * j / n); };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                faces.push_back(std::make_unique<FakeFace>(std::array<V3, 3>{point(i, j), point(i + 1, j), point(i + 1, j + 1)},
                                                           std::array<V2, 3>{uv(i, j), uv(i + 1, j), uv(i + 1, j + 1)}));
                faces.push_back(std::make_unique<FakeFace>(std::array<V3, 3>{point(i, j), point(i + 1, j + 1), point(i, j + 1)},
                                                           std::array<V2, 3>{uv(i, j), uv(i + 1, j + 1), uv(i, j + 1)}));
            }
        for (const auto& f : faces)
            list.Add(f.get());
    }
    std::vector<std::unique_ptr<FakeFace>> faces;
    CqvCollection<CqvTxFace3D_Itf*> list;
};

TEST(GatherThreads, EveryThreadCountGivesTheImageOfOne) {
    Sheet sheet(23);
    std::vector<std::unique_ptr<SheetShot>> shots;
    CqvCollection<CqvTxShot_Itf*> shotList;
    for (int s = 0; s < 5; ++s) {
        const double a = 1.3 * s;
        shots.push_back(std::make_unique<SheetShot>(s, V3(2 + 3 * std::cos(a), 2 + 3 * std::sin(a), 6.0), s == 3));
        shotList.Add(shots.back().get());
    }
    // One shot below the sheet: every corner's weights write a line about it.
    shots.push_back(std::make_unique<SheetShot>(5, V3(2, 2, -6.0), false));
    shotList.Add(shots.back().get());
    // Rows enough for several blocks per worker, faces across block edges.
    const int width = 301, height = 290;
    for (int mode : {0, 1, 2}) {
        std::vector<std::unique_ptr<CqvImageT<CqvColor>>> images;
        std::vector<std::string> lines;
        for (int threads : {1, 2, 3, 7}) {
            StripedVisibility visibility;
            CqvTextureExtractor extractor;
            extractor.SetShots(shotList);
            extractor.SetFaces(sheet.list);
            extractor.SetVisibility(&visibility);
            extractor.SetSize(width, height);
            extractor.SetShotMode(mode);
            extractor.SetThreadCount(threads);
            testing::internal::CaptureStdout();
            const int result = mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended();
            lines.push_back(testing::internal::GetCapturedStdout());
            ASSERT_EQ(result, 0);
            images.emplace_back(extractor.GetImage());
            ASSERT_NE(images.back(), nullptr);
        }
        const CqvImageT<CqvColor>& one = *images.front();
        int coloured = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                coloured += one[y][x].red != 0 || one[y][x].green != 0 || one[y][x].blue != 0;
        EXPECT_GT(coloured, width * height * 8 / 10) << mode;
        // The lines about the shot behind come in the order of one thread.
        if (mode != 2) {
            EXPECT_NE(lines.front().find("Shot 5 is behind the current face\n"), std::string::npos) << mode;
        }
        for (std::size_t k = 1; k < lines.size(); ++k)
            EXPECT_EQ(lines[k], lines.front()) << "mode " << mode << ", run " << k;
        for (std::size_t k = 1; k < images.size(); ++k) {
            int differ = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        differ += (*images[k])[y][x][c] != one[y][x][c];
            EXPECT_EQ(differ, 0) << "mode " << mode << ", run " << k;
        }
    }
}

} // namespace
