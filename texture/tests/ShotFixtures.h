// Document shots on photographs written to a private folder, with a
// pinhole camera looking at a target.
#pragma once

#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNMSaver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace txtest {

// A temporary folder removed at the end of the test.
struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tx-shot-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// World-to-camera rotation, row by row, of a camera at eye looking at
// target with the image's y axis pointing roughly against up.
inline std::array<double, 9> LookAt(const CqvVect3<double>& eye, const CqvVect3<double>& target,
                                    const CqvVect3<double>& up) {
    const auto unit = [](const CqvVect3<double>& v) { return v * (1.0 / std::sqrt(v.Dot(v))); };
    const CqvVect3<double> z = unit(target - eye);
    const CqvVect3<double> x = unit(z.Cross(up));
    const CqvVect3<double> y = z.Cross(x);
    return {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
}

// Loads image (saved as PPM) into shot with conversion code (2 makes the
// shot's images RGBA) and gives frame -1 the camera.
inline bool MakeShot(CqvShot& shot, const TempFolder& folder, const std::string& name,
                     const CqvImageT<CqvColor>& image, const CqvCameraParameters& camera,
                     int conversion = 10) {
    const std::string file = folder.File(name);
    if (!CqvPNMSaver().Save(image, CqvString(file)))
        return false;
    shot.SetConversionCode(conversion);
    if (!shot.SetImage(CqvString(file), CqvShot::kPlane))
        return false;
    shot.CreateCameraFrames();
    return shot.GetCamera().SetParameters(camera, -1);
}

} // namespace txtest
