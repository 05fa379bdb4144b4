// Stand-ins for shots, faces and visibility with which the colour
// gathering's weights and passes can be read off directly.
#pragma once

#include "texture/CqvTextureExtractor.h"
#include "texture/CqvTxFace3D_Itf.h"
#include "texture/CqvTxShot_Itf.h"
#include "texture/CqvTxVisibility_Itf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace txtest {

class FakeFace final : public CqvTxFace3D_Itf {
public:
    FakeFace(std::array<CqvVect3<double>, 3> p, std::array<CqvVect2<double>, 3> uv)
        : points(p), coordinates(uv) {
        const CqvVect3<double> n = (p[1] - p[0]).Cross(p[2] - p[0]);
        normal = n * (1.0 / std::sqrt(n.Dot(n)));
        corners = {normal, normal, normal};
    }
    void GetPoints3D(CqvCollection<CqvVect3<double>>& out) const override {
        out.Clear();
        for (const auto& p : points)
            out.Add(p);
    }
    CqvVect3<double> GetVertexPosition(int i) const override { return points[i]; }
    void GetPointsUV(CqvCollection<CqvVect2<double>>& out) const override {
        out.Clear();
        for (const auto& c : coordinates)
            out.Add(c);
    }
    CqvVect3<double> GetNormal() const override { return normal; }
    CqvVect3<double> GetVertexNormal(int i) const override { return corners[i]; }

    std::array<CqvVect3<double>, 3> points;
    std::array<CqvVect2<double>, 3> coordinates;
    CqvVect3<double> normal;
    std::array<CqvVect3<double>, 3> corners;
};

// The colour that the per-texel extraction gives the texel at (u, v) of
// face when each shot s that sees it shows colours[s] there: every shot at
// the weight of the texel's record, a weight of 0 counting 0.01.
template <std::size_t N>
CqvColor PerTexelColour(const CqvTextureExtractor& extractor, const FakeFace& face, double u, double v,
                        const std::array<CqvRGBA, N>& colours) {
    const CqvVect3<double>* p = face.points.data();
    const CqvVect3<double> point = p[0] + (p[1] - p[0]) * u + (p[2] - p[0]) * v;
    std::vector<unsigned char> record;
    extractor.EncodeTexelWeights(&face, 1.0 - u - v, u, v, point, 0.1, record);
    float red = 0.0f, green = 0.0f, blue = 0.0f, total = 0.0f;
    for (std::size_t s = 0; s < N; ++s) {
        float w = static_cast<float>((10 * record[2 * s] + record[2 * s + 1]) * 0.01);
        w = w == 0.0f ? 0.01f : w;
        blue += colours[s].blue * w;
        green += colours[s].green * w;
        red += colours[s].red * w;
        total += w;
    }
    const auto channel = [total](float sum) {
        return static_cast<unsigned char>(std::clamp(sum / total, 0.0f, 255.0f));
    };
    return CqvColor(channel(red), channel(green), channel(blue));
}

// Every inside texel (i, j) of face in image, a texture of size x size
// texels, for which keep(i, j) holds, expected in PerTexelColour's colour;
// their count.
template <std::size_t N, class Keep>
int ExpectPerTexelColours(const CqvTextureExtractor& extractor, const FakeFace& face,
                          const CqvImageT<CqvColor>& image, int size, const std::array<CqvRGBA, N>& colours,
                          Keep keep) {
    double x[3], y[3];
    for (std::size_t k = 0; k < 3; ++k)
        x[k] = size * face.coordinates[k].x, y[k] = size * face.coordinates[k].y;
    int checked = 0;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            double u, v;
            if (CqvTextureExtractor::ClassifyTexel(i, j, x, y) != 0 || !keep(i, j) ||
                !CqvTextureExtractor::GetSamplePoint(0, i, j, x, y, u, v))
                continue;
            const CqvColor want = PerTexelColour(extractor, face, u, v, colours);
            const CqvColor got = image[size - 1 - j][i];
            EXPECT_EQ(got.red, want.red) << i << ", " << j;
            EXPECT_EQ(got.green, want.green) << i << ", " << j;
            EXPECT_EQ(got.blue, want.blue) << i << ", " << j;
            ++checked;
        }
    return checked;
}

// A camera at centre looking down -z onto the plane z = 0: image position
// (scale x + offset, scale y + offset); colour from a function of the
// image position.
class FakeShot final : public CqvTxShot_Itf {
public:
    FakeShot(CqvVect3<double> c, double f) : centre(c), focal(f) {}
    int GetImageWidth() const override { return 1000; }
    int GetImageHeight() const override { return 1000; }
    CqvVect3<double> GetDirectionToCamera(const CqvVect3<double>& p) const override { return centre - p; }
    double GetFocal() const override { return focal; }
    bool Project(const CqvVect3<double>& p, CqvVect2<double>& q, bool) const override {
        q = CqvVect2<double>(10 * p.x + 100, 10 * p.y + 100);
        return q.x > 0 && q.x < 1000 && q.y > 0 && q.y < 1000;
    }
    bool HasDistortion() const override { return false; }
    CqvRGBA SampleColor(const CqvVect2<double>& q) const override {
        ++samples;
        return colour ? colour(q) : CqvRGBA(200, 100, 50, 255);
    }
    void LockImage() override {
        ++locks;
        locked = usable;
    }
    void UnlockImage() override {
        ++unlocks;
        locked = false;
    }
    bool IsImageLocked() const override { return locked; }

    CqvVect3<double> centre;
    double focal;
    std::function<CqvRGBA(const CqvVect2<double>&)> colour;
    bool usable = true;
    bool locked = false;
    int locks = 0, unlocks = 0;
    mutable int samples = 0;
};

class FakeVisibility final : public CqvTxVisibility_Itf {
public:
    bool IsVisible(const CqvVect3<double>& p, const CqvTxFace3D_Itf* face, const CqvVect2<double>&) override {
        queries.push_back({p, face});
        return !hide || !hide(p);
    }
    void BeginShot(CqvTxShot_Itf*) override { ++begun; }
    void EndShot(CqvTxShot_Itf*) override { ++ended; }
    void Prepare(const CqvCollection<std::uint32_t>&) override { ++prepared; }

    struct Query {
        CqvVect3<double> point;
        const CqvTxFace3D_Itf* face;
    };
    std::vector<Query> queries;
    std::function<bool(const CqvVect3<double>&)> hide;
    int begun = 0, ended = 0, prepared = 0;
};

// A camera above a bumpy sheet, its image a scaled top view; colours vary
// within a pixel, so that every texel's channels land anywhere between two
// whole values and a texel coloured from another place shows. Pure
// functions of their arguments: safe to ask from several threads. Its
// focal length is focal + focalStep id; the green channel moves with the id
// by greenStep.
class SheetShot final : public CqvTxShot_Itf {
public:
    struct Look {
        double focal, focalStep, greenStep;
    };
    SheetShot(int id, CqvVect3<double> centre, bool distorted, Look look)
        : m_id(id), m_centre(centre), m_distorted(distorted), m_look(look) {}
    int GetImageWidth() const override { return 2000; }
    int GetImageHeight() const override { return 2000; }
    CqvVect3<double> GetDirectionToCamera(const CqvVect3<double>& p) const override { return m_centre - p; }
    double GetFocal() const override { return m_look.focal + m_look.focalStep * m_id; }
    bool Project(const CqvVect3<double>& p, CqvVect2<double>& q, bool undistorted) const override {
        const double bend = !undistorted && m_distorted ? 1.01 : 1.0;
        q = CqvVect2<double>((100.0 * (p.x - m_centre.x) + 1000.0) * bend,
                             (100.0 * (p.y - m_centre.y) + 1000.0) * bend);
        return q.x > 0 && q.x < 2000 && q.y > 0 && q.y < 2000;
    }
    bool HasDistortion() const override { return m_distorted; }
    CqvRGBA SampleColor(const CqvVect2<double>& q) const override {
        const auto level = [](double v) {
            return static_cast<unsigned char>(static_cast<long long>(v) % 230 + 20);
        };
        return CqvRGBA(level(q.x * 7.3 + 31 * m_id), level(q.y * 5.1 + m_look.greenStep * m_id),
                       level((q.x + q.y) * 3.7), 255);
    }
    void LockImage() override { m_locked = true; }
    void UnlockImage() override { m_locked = false; }
    bool IsImageLocked() const override { return m_locked; }
    bool AnswersBatchesConcurrently() const override { return true; }
    int GetId() const { return m_id; }

private:
    int m_id;
    CqvVect3<double> m_centre;
    bool m_distorted;
    Look m_look;
    bool m_locked = false;
};

// Hides a different part of the sheet from every shot of SheetShot:
// visible where sin(a x + b shot) cos(c y - d shot) < below.
class StripedVisibility final : public CqvTxVisibility_Itf {
public:
    struct Stripes {
        double a, b, c, d, below;
    };
    explicit StripedVisibility(Stripes stripes) : m_stripes(stripes) {}
    bool IsVisible(const CqvVect3<double>& p, const CqvTxFace3D_Itf*, const CqvVect2<double>&) override {
        const Stripes& s = m_stripes;
        return std::sin(s.a * p.x + s.b * m_shot) * std::cos(s.c * p.y - s.d * m_shot) < s.below;
    }
    void BeginShot(CqvTxShot_Itf* shot) override { m_shot = static_cast<SheetShot*>(shot)->GetId(); }
    void EndShot(CqvTxShot_Itf*) override {}
    void Prepare(const CqvCollection<std::uint32_t>&) override {}
    bool AnswersBatchesConcurrently() const override { return true; }

private:
    Stripes m_stripes;
    int m_shot = 0;
};

// n x n cells, two triangles each, of a sheet over the square 4 x 4 whose
// height is bump sin(fx x) cos(fy y), mapped onto [margin, margin + span]
// of texture space.
struct Sheet {
    struct Shape {
        double bump, fx, fy, margin, span;
    };
    Sheet(int n, Shape shape) {
        const auto point = [n, shape](int i, int j) {
            const double x = 4.0 * i / n, y = 4.0 * j / n;
            return CqvVect3<double>(x, y, shape.bump * std::sin(shape.fx * x) * std::cos(shape.fy * y));
        };
        const auto uv = [n, shape](int i, int j) {
            return CqvVect2<double>(shape.margin + shape.span * i / n, shape.margin + shape.span * j / n);
        };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                faces.push_back(std::make_unique<FakeFace>(
                    std::array<CqvVect3<double>, 3>{point(i, j), point(i + 1, j), point(i + 1, j + 1)},
                    std::array<CqvVect2<double>, 3>{uv(i, j), uv(i + 1, j), uv(i + 1, j + 1)}));
                faces.push_back(std::make_unique<FakeFace>(
                    std::array<CqvVect3<double>, 3>{point(i, j), point(i + 1, j + 1), point(i, j + 1)},
                    std::array<CqvVect2<double>, 3>{uv(i, j), uv(i + 1, j + 1), uv(i, j + 1)}));
            }
        for (const auto& f : faces)
            list.Add(f.get());
    }
    std::vector<std::unique_ptr<FakeFace>> faces;
    CqvCollection<CqvTxFace3D_Itf*> list;
};

} // namespace txtest
