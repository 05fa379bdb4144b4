// Synthetic calibration scenes for the estimator and minimiser tests: one
// camera model shared by every shot (focal, aspect, principal point, k1),
// shot poses, 3-D markers and their observations, exact and with Gaussian
// pixel noise. The scenes are text files written with a fixed seed by
// data/make_linear_fixtures.py: "ring" (eight shots on a ring around the
// markers) and "box" (six shots placed at random in a box facing them).
#pragma once

#include "calibration/engine/CqvMthMatrix.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct SyntheticShot {
    CqvVect3<double> centre;
    CqvMatrix33 rotation; // rows: the camera axes in world coordinates
};

struct SyntheticObservation {
    int shot = 0;
    int point = 0;
    CqvVect2<double> exact; // pixels, distortion applied
    CqvVect2<double> noisy; // the same with noise of standard deviation sigma
};

class SyntheticScene {
public:
    // name: "ring" or "box"; throws when the file cannot be read.
    static SyntheticScene Load(const std::string& name) {
        const std::string path = std::string(TF_TEST_DATA_DIR) + "/scene_" + name + ".txt";
        std::ifstream in(path);
        if (!in)
            throw std::runtime_error("cannot open " + path);
        SyntheticScene scene;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string key;
            fields >> key;
            if (key == "camera") {
                fields >> scene.focal >> scene.aspect >> scene.cx >> scene.cy >> scene.k1 >> scene.width >>
                    scene.height;
            } else if (key == "sigma") {
                fields >> scene.sigma;
            } else if (key == "shot") {
                int index;
                SyntheticShot shot;
                CqvMatrix33& r = shot.rotation;
                fields >> index >> shot.centre.x >> shot.centre.y >> shot.centre.z >> r.a00 >> r.a01 >>
                    r.a02 >> r.a10 >> r.a11 >> r.a12 >> r.a20 >> r.a21 >> r.a22;
                scene.shots.push_back(shot);
            } else if (key == "point") {
                int index;
                CqvVect3<double> x;
                fields >> index >> x.x >> x.y >> x.z;
                scene.points.push_back(x);
            } else if (key == "obs") {
                SyntheticObservation o;
                fields >> o.shot >> o.point >> o.exact.x >> o.exact.y >> o.noisy.x >> o.noisy.y;
                scene.observations.push_back(o);
            } else {
                continue;
            }
            if (!fields)
                throw std::runtime_error("bad line in " + path + ": " + line);
        }
        return scene;
    }

    CqvDisto1Camera Camera(int shot) const {
        const SyntheticShot& s = shots.at(static_cast<std::size_t>(shot));
        return CqvDisto1Camera(s.centre, s.rotation, focal, aspect, cx, cy, k1);
    }

    // Point id -> observed pixel of one shot.
    std::map<int, CqvVect2<double>> Pixels(int shot, bool noisy) const {
        std::map<int, CqvVect2<double>> result;
        for (const auto& o : observations)
            if (o.shot == shot)
                result.emplace(o.point, noisy ? o.noisy : o.exact);
        return result;
    }

    // The pixel taken to the camera plane, distortion removed: (x, y, 1).
    CqvVect3<double> CameraPlane(const CqvVect2<double>& pixel) const {
        return Camera(0).ImageToCamera(CqvPoint2d(pixel.x, pixel.y));
    }

    // The pixel of the undistorted camera-plane point: what a camera without
    // distortion would have seen.
    CqvVect2<double> UndistortedPixel(const CqvVect2<double>& pixel) const {
        const CqvVect3<double> m = CameraPlane(pixel);
        return CqvVect2<double>(focal * m.x + cx, focal * aspect * m.y + cy);
    }

    // Ids observed in both shots, ascending.
    std::vector<int> CommonPoints(int a, int b) const {
        const auto pa = Pixels(a, false);
        const auto pb = Pixels(b, false);
        std::vector<int> ids;
        for (const auto& [id, p] : pa)
            if (pb.count(id))
                ids.push_back(id);
        return ids;
    }

    // [R | -R C] of a shot, 3x4.
    CqvMthMatrix Pose(int shot) const {
        const CqvDisto1Camera camera = Camera(shot);
        const CqvMatrix34& p = camera.GetProjectionMatrix();
        CqvMthMatrix m(3, 4);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m.At(r, c) = p.GetRow(r)[static_cast<std::size_t>(c)];
        return m;
    }

    double focal = 0.0, aspect = 1.0, cx = 0.0, cy = 0.0, k1 = 0.0;
    int width = 0, height = 0;
    double sigma = 0.0;
    std::vector<SyntheticShot> shots;
    std::vector<CqvVect3<double>> points;
    std::vector<SyntheticObservation> observations;
};
