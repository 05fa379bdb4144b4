// Renders the sample photographs of samples/house.obj: four views from
// around the house with known pinhole cameras, ray traced with 3 x 3 samples
// per pixel over a patterned ground and a sky, written as JPEG files with the
// text file of the cameras and the marked corners beside them.
//
//   tfHousePhotographs HOUSE.obj HOUSE.mtl OUTPUT_FOLDER
//   tfHousePhotographs HOUSE.obj HOUSE.mtl OUTPUT_FOLDER --around N DISTANCE WIDTH HEIGHT FOCAL
//
// The second form takes N photographs from all around the house instead,
// at DISTANCE to DISTANCE + 1.5 m from its middle and 1.7 to 3.3 m high,
// each WIDTH x HEIGHT pixels with the focal length FOCAL in pixels; the
// house then has a window on each wall, 1 cm proud of it, whose corners are
// marked too (30 in all).
#include "app/tools/tfHouseScene.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tfhouse::Vec;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kFocal = 1000.0; // a horizontal field of view of about 54 degrees
constexpr int kSamples = 3;

tfhouse::Rgb Ground(const Vec& p) {
    // Paving slabs of 0.8 m with darker joints, fading into the distance.
    const double u = tfhouse::Fract(p.x / 0.8), v = tfhouse::Fract(p.z / 0.8);
    const double joint = (u < 0.05 || v < 0.05) ? 0.7 : 1.0;
    const double shade = 0.9 + 0.1 * std::sin(std::floor(p.x / 0.8) * 1.7 + std::floor(p.z / 0.8) * 2.3);
    const double k = joint * shade;
    return {0.52 * k, 0.55 * k, 0.5 * k};
}

tfhouse::Rgb Sky(const Vec& direction) {
    const double up = std::clamp(direction.y, 0.0, 1.0);
    return {0.78 - 0.3 * up, 0.86 - 0.22 * up, 0.95 - 0.08 * up};
}

tfhouse::Rgb Shade(const tfhouse::Model& model, const Vec& origin, const Vec& direction) {
    const std::optional<tfhouse::Hit> hit = tfhouse::Trace(model, origin, direction);
    // The ground is the plane y = 0 out to 60 m.
    const double groundT = direction.y < -1e-9 ? -origin.y / direction.y : -1.0;
    if (hit && (groundT < 0.0 || hit->t <= groundT + 1e-6))
        return tfhouse::SurfaceColour(model, *hit->face, hit->point);
    if (groundT > 0.0) {
        const Vec p = origin + direction * groundT;
        if (std::hypot(p.x - 2.0, p.z - 1.5) < 60.0)
            return Ground(p);
    }
    return Sky(direction);
}

QImage Render(const tfhouse::Model& model, const tfhouse::Camera& camera) {
    QImage image(camera.width, camera.height, QImage::Format_RGB32);
    for (int row = 0; row < camera.height; ++row)
        for (int column = 0; column < camera.width; ++column) {
            tfhouse::Rgb sum;
            for (int i = 0; i < kSamples; ++i)
                for (int j = 0; j < kSamples; ++j) {
                    const double u = column + (j + 0.5) / kSamples, v = row + (i + 0.5) / kSamples;
                    const tfhouse::Rgb c = Shade(model, camera.centre, camera.Ray(u, v));
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            const double n = kSamples * kSamples;
            const auto byte = [n](double v) { return static_cast<int>(std::lround(std::clamp(v / n, 0.0, 1.0) * 255.0)); };
            image.setPixel(column, row, qRgb(byte(sum.r), byte(sum.g), byte(sum.b)));
        }
    return image;
}

// A dark window on each wall, 1 cm proud of it, and its four corners in
// order around it, the sill's first.
void AddWindows(tfhouse::Model& model, std::vector<std::pair<std::string, Vec>>& corners) {
    struct Window {
        const char* name;
        Vec corners[4];
        Vec normal;
    };
    const double e = 0.01;
    const Window windows[] = {
        {"Front", {{2.8, 1.0, -e}, {3.6, 1.0, -e}, {3.6, 1.8, -e}, {2.8, 1.8, -e}}, {0, 0, -1}},
        {"Back", {{2.2, 0.9, 3 + e}, {1.0, 0.9, 3 + e}, {1.0, 1.8, 3 + e}, {2.2, 1.8, 3 + e}}, {0, 0, 1}},
        {"Left", {{-e, 1.0, 2.0}, {-e, 1.0, 1.0}, {-e, 1.8, 1.0}, {-e, 1.8, 2.0}}, {-1, 0, 0}},
        {"Right", {{4 + e, 0.8, 0.8}, {4 + e, 0.8, 2.1}, {4 + e, 1.9, 2.1}, {4 + e, 1.9, 0.8}}, {1, 0, 0}}};
    model.colours["Window"] = {0.22, 0.27, 0.33};
    for (const Window& w : windows) {
        tfhouse::Face face;
        face.material = "Window";
        face.normal = w.normal;
        for (int i = 0; i < 4; ++i) {
            face.corners.push_back(w.corners[i]);
            corners.emplace_back(std::string(w.name) + "Window" + std::to_string(i + 1), w.corners[i]);
        }
        model.faces.push_back(face);
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool around = argc == 10 && std::string(argv[4]) == "--around";
    if (argc != 4 && !around) {
        std::fprintf(stderr, "usage: %s HOUSE.obj HOUSE.mtl OUTPUT_FOLDER [--around N DISTANCE WIDTH HEIGHT FOCAL]\n",
                     argv[0]);
        return 2;
    }
    const int count = around ? std::atoi(argv[5]) : 0;
    const double distance = around ? std::atof(argv[6]) : 0.0;
    const int width = around ? std::atoi(argv[7]) : kWidth;
    const int height = around ? std::atoi(argv[8]) : kHeight;
    const double focal = around ? std::atof(argv[9]) : kFocal;
    if (around && (count < 1 || !(distance > 0.0) || width < 1 || height < 1 || !(focal > 0.0))) {
        std::fprintf(stderr, "--around needs a count, a distance, a size and a focal length above 0\n");
        return 2;
    }
    tfhouse::Model model;
    std::string error;
    if (!tfhouse::LoadModel(argv[1], argv[2], model, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string folder = argv[3];
    const Vec target{2.0, 1.4, 1.5};
    // Four stations around the house, the door side (z < 0) seen from two.
    std::vector<Vec> stations = {{-3.6, 3.4, -6.2}, {8.2, 2.6, -5.4}, {8.4, 3.9, 8.6}, {-4.2, 3.0, 8.0}};
    if (around) {
        stations.clear();
        for (int i = 0; i < count; ++i) {
            const double angle = 0.3 + 2.0 * 3.14159265358979323846 * i / count;
            const double d = distance + 1.5 * (i % 2);
            stations.push_back({target.x + d * std::sin(angle), 1.7 + 0.8 * (i % 3), target.z - d * std::cos(angle)});
        }
    }
    tfhouse::Cameras all;
    all.corners = {{"FrontLeftGround", {0, 0, 0}},   {"FrontRightGround", {4, 0, 0}},
                   {"BackRightGround", {4, 0, 3}},   {"BackLeftGround", {0, 0, 3}},
                   {"FrontLeftEave", {0, 2.5, 0}},   {"FrontRightEave", {4, 2.5, 0}},
                   {"BackRightEave", {4, 2.5, 3}},   {"BackLeftEave", {0, 2.5, 3}},
                   {"LeftRidge", {0, 3.5, 1.5}},     {"RightRidge", {4, 3.5, 1.5}},
                   {"DoorLeftSill", {1.6, 0, -0.01}}, {"DoorRightSill", {2.4, 0, -0.01}},
                   {"DoorRightTop", {2.4, 2, -0.01}}, {"DoorLeftTop", {1.6, 2, -0.01}}};
    if (around)
        AddWindows(model, all.corners);
    int index = 0;
    for (const Vec& station : stations) {
        tfhouse::Camera camera = tfhouse::LookingAt(station, target, focal, width, height);
        camera.image = "house-" + std::to_string(++index) + ".jpg";
        const QImage image = Render(model, camera);
        const std::string path = folder + "/" + camera.image;
        if (!image.save(QString::fromStdString(path), "JPEG", 88)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        int seen = 0;
        for (const auto& corner : all.corners)
            seen += tfhouse::Sees(model, camera, corner.second);
        std::printf("%s: %d of %zu corners seen\n", path.c_str(), seen, all.corners.size());
        all.cameras.push_back(camera);
    }
    const std::string camerasPath = folder + "/cameras.txt";
    std::ofstream out(camerasPath);
    out << tfhouse::WriteCameras(all);
    if (!out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", camerasPath.c_str());
        return 1;
    }
    return 0;
}
