// The sample house as the photograph renderer sees it and as the end-to-end
// test checks it: the faces of samples/house.obj with their material colours,
// a surface pattern that depends only on the surface point (so every
// photograph sees the same colour at the same point), pinhole cameras in the
// program's convention (camera x right, y down, z forward; a point X maps to
// focal * (x / z, y / z) + image centre, x = R (X - C)), and the text file of
// the known cameras.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tfhouse {

struct Vec {
    double x = 0.0, y = 0.0, z = 0.0;
    Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec Cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
    Vec Unit() const { return *this * (1.0 / Length()); }
};

struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0;
};

struct Face {
    std::vector<Vec> corners;
    std::string material;
    Vec normal; // outward: away from the house's middle
};

struct Model {
    std::vector<Face> faces;
    std::map<std::string, Rgb> colours;
};

// The OBJ's "v", "f" and "usemtl" lines and the "newmtl"/"Kd" lines of its
// material file; false when either cannot be read or a face names a vertex
// that does not exist.
inline bool LoadModel(const std::string& objPath, const std::string& mtlPath, Model& model, std::string& error) {
    std::ifstream obj(objPath), mtl(mtlPath);
    if (!obj || !mtl) {
        error = "cannot read " + (!obj ? objPath : mtlPath);
        return false;
    }
    std::string line, material;
    std::vector<Vec> vertices;
    while (std::getline(mtl, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "newmtl")
            in >> material;
        else if (key == "Kd") {
            Rgb c;
            in >> c.r >> c.g >> c.b;
            model.colours[material] = c;
        }
    }
    material.clear();
    while (std::getline(obj, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "v") {
            Vec v;
            in >> v.x >> v.y >> v.z;
            vertices.push_back(v);
        } else if (key == "usemtl") {
            in >> material;
        } else if (key == "f") {
            Face face;
            face.material = material;
            std::string word;
            while (in >> word) {
                const int index = std::atoi(word.c_str());
                if (index < 1 || index > static_cast<int>(vertices.size())) {
                    error = "a face names vertex " + word + " of " + std::to_string(vertices.size());
                    return false;
                }
                face.corners.push_back(vertices[static_cast<std::size_t>(index - 1)]);
            }
            if (face.corners.size() >= 3)
                model.faces.push_back(face);
        }
    }
    if (model.faces.empty()) {
        error = objPath + " has no faces";
        return false;
    }
    Vec middle;
    int count = 0;
    for (const Face& f : model.faces)
        for (const Vec& v : f.corners) {
            middle = middle + v;
            ++count;
        }
    middle = middle * (1.0 / count);
    for (Face& f : model.faces) {
        Vec n = (f.corners[1] - f.corners[0]).Cross(f.corners[2] - f.corners[0]).Unit();
        if (n.Dot(f.corners[0] - middle) < 0.0)
            n = n * -1.0;
        f.normal = n;
    }
    return true;
}

// The sun of the photographs, from the front left and above.
inline Vec SunDirection() {
    return Vec{-0.45, 0.8, -0.5}.Unit();
}

inline double Fract(double v) {
    return v - std::floor(v);
}

// The colour of the face's material at the point: boards on the plaster,
// staggered tiles on the roof, planks on the door, lit by the sun with a
// lambertian falloff. It depends on the point and the face only, never on
// who looks.
inline Rgb SurfaceColour(const Model& model, const Face& face, const Vec& p) {
    const auto found = model.colours.find(face.material);
    Rgb base = found != model.colours.end() ? found->second : Rgb{0.7, 0.7, 0.7};
    double pattern = 1.0;
    // The horizontal coordinate along the face.
    const double along = std::abs(face.normal.x) > std::abs(face.normal.z) ? p.z : p.x;
    if (face.material == "Plaster") {
        const double row = std::floor(p.y / 0.25);
        const double v = Fract(p.y / 0.25);
        const double u = Fract(along / 1.2 + 0.5 * row);
        pattern = v < 0.12 ? 0.62 : (u < 0.5 ? 1.0 : 0.86);
        if (u < 0.03)
            pattern = 0.7;
    } else if (face.material == "Roof") {
        const double slope = p.y / 0.2;
        const double row = std::floor(slope);
        const double u = Fract(along / 0.3 + 0.5 * row);
        const double v = Fract(slope);
        pattern = (v < 0.15 || u < 0.08) ? 0.55 : 0.85 + 0.3 * v;
    } else if (face.material == "Door") {
        const double u = Fract(along / 0.16);
        pattern = u < 0.12 ? 0.5 : 1.0 + 0.25 * std::sin(p.y * 9.0 + along * 3.0);
        if (std::abs(p.y - 1.0) < 0.05)
            pattern = 1.9; // a bright bar across
    }
    const double light = 0.5 + 0.5 * std::max(0.0, face.normal.Dot(SunDirection()));
    const double k = std::clamp(pattern * light, 0.0, 2.0);
    return {std::min(1.0, base.r * k), std::min(1.0, base.g * k), std::min(1.0, base.b * k)};
}

// The nearest face a ray meets beyond a small start, and where.
struct Hit {
    const Face* face = nullptr;
    double t = 0.0;
    Vec point;
};

inline bool InsideConvex(const Face& face, const Vec& p) {
    // Inside: on the same side of every edge as the corners' own winding.
    const std::size_t n = face.corners.size();
    const Vec winding = (face.corners[1] - face.corners[0]).Cross(face.corners[2] - face.corners[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec& a = face.corners[i];
        const Vec& b = face.corners[(i + 1) % n];
        if ((b - a).Cross(p - a).Dot(winding) < -1e-12)
            return false;
    }
    return true;
}

inline std::optional<Hit> Trace(const Model& model, const Vec& origin, const Vec& direction) {
    std::optional<Hit> best;
    for (const Face& face : model.faces) {
        const double denominator = face.normal.Dot(direction);
        if (std::abs(denominator) < 1e-12)
            continue;
        const double t = face.normal.Dot(face.corners[0] - origin) / denominator;
        if (t <= 1e-6 || (best && t >= best->t))
            continue;
        const Vec p = origin + direction * t;
        if (InsideConvex(face, p))
            best = Hit{&face, t, p};
    }
    return best;
}

struct Camera {
    std::string image;
    Vec centre;
    std::array<double, 9> rotation{}; // world to camera, row by row
    double focal = 0.0;               // pixels
    int width = 0, height = 0;

    Vec ToCamera(const Vec& p) const {
        const Vec d = p - centre;
        return {rotation[0] * d.x + rotation[1] * d.y + rotation[2] * d.z,
                rotation[3] * d.x + rotation[4] * d.y + rotation[5] * d.z,
                rotation[6] * d.x + rotation[7] * d.y + rotation[8] * d.z};
    }
    // Image position of a point, pixel (0, 0)'s top-left corner at 0, 0.
    bool Project(const Vec& p, double& u, double& v) const {
        const Vec c = ToCamera(p);
        if (c.z <= 1e-9)
            return false;
        u = focal * c.x / c.z + 0.5 * width;
        v = focal * c.y / c.z + 0.5 * height;
        return true;
    }
    // The world direction through an image position.
    Vec Ray(double u, double v) const {
        const Vec c{(u - 0.5 * width) / focal, (v - 0.5 * height) / focal, 1.0};
        return Vec{rotation[0] * c.x + rotation[3] * c.y + rotation[6] * c.z,
                   rotation[1] * c.x + rotation[4] * c.y + rotation[7] * c.z,
                   rotation[2] * c.x + rotation[5] * c.y + rotation[8] * c.z}
            .Unit();
    }
    double HorizontalFieldOfViewDegrees() const {
        return 2.0 * std::atan(0.5 * width / focal) * 180.0 / 3.14159265358979323846;
    }
};

// A camera at centre looking at target, the world's +y up in the image.
inline Camera LookingAt(const Vec& centre, const Vec& target, double focal, int width, int height) {
    const Vec z = (target - centre).Unit();
    const Vec x = Vec{0.0, -1.0, 0.0}.Cross(z).Unit();
    const Vec y = z.Cross(x);
    Camera c;
    c.centre = centre;
    c.rotation = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    c.focal = focal;
    c.width = width;
    c.height = height;
    return c;
}

// True when nothing of the model hides the point from the camera.
inline bool Sees(const Model& model, const Camera& camera, const Vec& p) {
    double u = 0.0, v = 0.0;
    if (!camera.Project(p, u, v) || u < 8.0 || v < 8.0 || u > camera.width - 8.0 || v > camera.height - 8.0)
        return false;
    const Vec to = p - camera.centre;
    const double distance = to.Length();
    const std::optional<Hit> hit = Trace(model, camera.centre, to.Unit());
    // A face through the point itself (its corner) does not hide it.
    return !hit || hit->t > distance - 1e-3;
}

// The text file of the photographs: one "camera" line per photograph (its
// file, centre, world-to-camera rotation by rows, focal length in pixels,
// width, height, horizontal field of view in degrees) and one "corner" line
// per marked house corner (its name and position). '#' starts a comment.
struct Cameras {
    std::vector<Camera> cameras;
    std::vector<std::pair<std::string, Vec>> corners;
};

inline std::string WriteCameras(const Cameras& all) {
    std::ostringstream out;
    out.precision(17);
    out << "# The known cameras of the house photographs (written by tfHousePhotographs).\n"
           "# camera FILE  cx cy cz  r00 r01 r02 r10 r11 r12 r20 r21 r22  FOCAL WIDTH HEIGHT FOV\n"
           "#   centre in metres; rotation world to camera (x right, y down, z forward);\n"
           "#   focal length in pixels; image size; horizontal field of view in degrees\n"
           "# corner NAME x y z\n";
    for (const Camera& c : all.cameras) {
        out << "camera " << c.image << "  " << c.centre.x << ' ' << c.centre.y << ' ' << c.centre.z << ' ';
        for (double r : c.rotation)
            out << ' ' << r;
        out << "  " << c.focal << ' ' << c.width << ' ' << c.height << ' ' << c.HorizontalFieldOfViewDegrees()
            << '\n';
    }
    for (const auto& [name, p] : all.corners)
        out << "corner " << name << ' ' << p.x << ' ' << p.y << ' ' << p.z << '\n';
    return out.str();
}

inline bool ReadCameras(const std::string& path, Cameras& all, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#')
            continue;
        if (key == "camera") {
            Camera c;
            double fov = 0.0;
            words >> c.image >> c.centre.x >> c.centre.y >> c.centre.z;
            for (double& r : c.rotation)
                words >> r;
            words >> c.focal >> c.width >> c.height >> fov;
            if (!words || c.focal <= 0.0 || c.width <= 0 || c.height <= 0) {
                error = path + " line " + std::to_string(number) + ": a bad camera";
                return false;
            }
            all.cameras.push_back(c);
        } else if (key == "corner") {
            std::string name;
            Vec p;
            words >> name >> p.x >> p.y >> p.z;
            if (!words) {
                error = path + " line " + std::to_string(number) + ": a bad corner";
                return false;
            }
            all.corners.emplace_back(name, p);
        } else {
            error = path + " line " + std::to_string(number) + ": unknown line " + key;
            return false;
        }
    }
    return true;
}

} // namespace tfhouse
