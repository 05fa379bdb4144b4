// Shared by the camera, editor and pick-result tests: random poses, shots
// whose first frame holds a given calibrated camera, and shot images.
#pragma once

#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/RotationParameters.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNMSaver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace camera_fixtures {

using Vect = CqvVect3<double>;

struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
    Vect V(double lo, double hi) { return Vect(U(lo, hi), U(lo, hi), U(lo, hi)); }
    CqvMatrix33 Rotation() { return RotationFromEulerAngles1(V(-3.0, 3.0)); }
};

// The world-to-camera rotation of a camera at c that looks at target with
// the world's +y roughly up in the image (camera y runs down).
inline CqvMatrix33 LookingAt(const Vect& c, const Vect& target) {
    Vect z = target - c;
    z = z * (1.0 / std::sqrt(z.Dot(z)));
    Vect x = Vect(0.0, -1.0, 0.0).Cross(z);
    x = x * (1.0 / std::sqrt(x.Dot(x)));
    const Vect y = z.Cross(x);
    return CqvMatrix33(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
}

inline CqvCameraParameters Parameters(const Vect& centre, const CqvMatrix33& r, double focal, double ratio,
                                      double cx, double cy, double distortion) {
    CqvCameraParameters p;
    p.m_focal = focal;
    p.m_pixelRatio = ratio;
    p.m_principalX = cx;
    p.m_principalY = cy;
    p.m_distortion = distortion;
    p.m_position = centre;
    p.m_rotation = {r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22};
    p.m_calibrated = true;
    return p;
}

// A shot with one camera frame holding the parameters, and no image.
inline std::unique_ptr<CqvShot> ShotWithCamera(const CqvCameraParameters& p) {
    auto shot = std::make_unique<CqvShot>();
    shot->SetFrameRange(0, 0, 1);
    shot->CreateCameraFrames();
    EXPECT_TRUE(shot->GetCamera().SetParameters(p, 0));
    return shot;
}

// A folder of its own for the images a test writes.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scene-camera-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    // A grey PGM image of that size.
    std::string WriteImage(const std::string& name, int width, int height) const {
        CqvImageT<CqvGrayT<unsigned char>> image(width, height, true);
        const std::string path = Path(name);
        EXPECT_TRUE(CqvPNMSaver().Save(image, CqvString(path)));
        return path;
    }

private:
    std::filesystem::path m_path;
};

} // namespace camera_fixtures
