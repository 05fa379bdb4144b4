// Stand-ins for shots, faces and visibility with which the colour
// gathering's weights and passes can be read off directly.
#pragma once

#include "texture/CqvTxFace3D_Itf.h"
#include "texture/CqvTxShot_Itf.h"
#include "texture/CqvTxVisibility_Itf.h"

#include <array>
#include <cmath>
#include <functional>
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

} // namespace txtest
