// Cube shots become six perspective shots of 90 degrees around the cube's
// centre; spherical and cylindrical panoramas first become a cube of PNG face
// files beside the project.
#include "app/shell/CtfScene.h"

#include "app/kernels/CtfkKernel.h"
#include "app/views/tfDocumentViews.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/files/PathUtils.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "image/sequences/qvSequencePattern.h"
#include "kernel/data/qvMessageText.h"
#include "image/model/PanoramaToCube.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Face k of a cube is frame k: front, left, back, right, up, down.
constexpr const char* kFaceLetters = "flbrud";

// Rows of a face's rotation from the cube's rows r0, r1, r2: which row, and
// its sign.
struct FaceRow {
    int row;
    double sign;
};
constexpr FaceRow kFaceRows[6][3] = {
    {{0, 1}, {1, 1}, {2, 1}},   // front
    {{2, 1}, {1, 1}, {0, -1}},  // left
    {{0, -1}, {1, 1}, {2, -1}}, // back
    {{2, -1}, {1, 1}, {0, 1}},  // right
    {{0, 1}, {2, 1}, {1, -1}},  // up
    {{0, 1}, {2, -1}, {1, 1}},  // down
};

std::string FacePath(const std::string& base, int face) {
    return base + "_" + kFaceLetters[face] + ".png";
}

bool PathTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The shot's name as a plain file name: no folders, no way up, nothing the
// frame pattern would read as a number field or a letter set.
std::string FaceBaseName(const CqvString& shotName) {
    std::string name = shotName.ToCharString();
    std::string out;
    for (char c : name)
        if (c != '/' && c != '\\' && c != '[' && c != ']' && c != '%' && c != ':')
            out += c;
    for (std::size_t at = out.find(".."); at != std::string::npos; at = out.find(".."))
        out.erase(at, 2);
    while (!out.empty() && (out.front() == '.' || out.front() == ' '))
        out.erase(0, 1);
    return out.empty() ? std::string("panorama") : out;
}

} // namespace

void CtfScene::SplitCubeShot(CqvShot* cube) {
    CtfkKernel* kernel = GetKernel();
    CqvDatabase* database = GetEntityMap();
    if (cube == nullptr || kernel == nullptr || database == nullptr)
        return;
    CqvCameraParameters parameters;
    if (!cube->GetCamera().GetParameters(parameters, -1))
        return;
    CqvImageSequence* sequence = cube->GetImageSequence();

    kernel->BeginActionGroup(CqvString());
    auto* device = new CqvCameraDevice;
    device->SetName(qvMessageText(8000067, "Camera Device"));
    device->SetFilmBack(CqvCameraDevice::kConstant, 3.0, 3.0);
    device->SetFieldOfView(CqvCameraDevice::kKnown, 90.0);
    device->SetDistortion(CqvCameraDevice::kKnown, 0.0);
    const std::int32_t deviceId = kernel->CshotKernel::AddCameraDevice(device);

    const std::array<double, 9> r = parameters.m_rotation;
    for (int k = 0; k < 6; ++k) {
        CqvCameraParameters face = parameters;
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3; ++c)
                face.m_rotation[3 * row + c] = kFaceRows[k][row].sign * r[3 * kFaceRows[k][row].row + c];
        face.m_focal = 0.5 * cube->GetImageHeight();

        auto shot = std::make_unique<CqvShot>();
        shot->SetFieldMode(cube->GetFieldMode());
        shot->SetConversionCode(cube->GetConversionCode());
        const int frame = cube->GetFirstFrame() + k * cube->GetFrameStep();
        // A cube whose faces could not be read still names their files.
        const CqvString file = sequence
                                   ? sequence->GetFrameFileName(frame)
                                   : FormatFrameFileName(frame, cube->GetImagePath(), cube->GetFirstFrame(),
                                                         cube->GetLastFrame(), cube->GetFrameStep());
        shot->SetImage(file, CqvShot::kPlane);
        // The cube's size holds also when a face file cannot be read.
        shot->SetImageSize(cube->GetImageWidth(), cube->GetImageHeight());
        shot->CreateCameraFrames();
        shot->GetCamera().SetParameters(face, -1);
        shot->GetCamera().SetCameraDeviceId(deviceId);
        shot->SetUsedForTextures(true);
        shot->GetCamera().SetCalibrated(true, -1);
        shot->SetName(cube->GetName());
        kernel->CshotKernel::AddShot(shot.release());
    }
    kernel->EndActionGroup();
}

std::unique_ptr<CqvShot> CtfScene::ConvertPanoramaToCube(CqvShot* panorama) {
    CqvDatabase* database = GetEntityMap();
    if (panorama == nullptr || database == nullptr || panorama->GetImageSequence() == nullptr)
        return nullptr;

    std::unique_ptr<CqvCubeFace> faces[6]; // front, left, back, right, up, down
    {
        CqvImageSequence* sequence = panorama->GetImageSequence();
        const int first = panorama->GetFirstFrame();
        // A frame some caller holds stays in the cache.
        const bool wasCached = sequence->IsFrameCached(first);
        const CqvImage* frame = sequence->GetFrame(first);
        if (frame == nullptr)
            return nullptr;
        std::unique_ptr<CqvImageT<CqvColor>> converted;
        const auto* image = dynamic_cast<const CqvImageT<CqvColor>*>(frame);
        if (image == nullptr) {
            converted = std::make_unique<CqvImageT<CqvColor>>(*frame);
            image = converted.get();
        }
        CqvCubeFace* made[6] = {};
        if (panorama->GetType() == CqvShot::kSpherical)
            SphericalToCube(*image, made[0], made[1], made[2], made[3], made[4], made[5], CqvImage::Bilinear);
        else
            CylindricalToCube(*image, made[0], made[1], made[2], made[3], made[4], made[5],
                              CqvImage::Bilinear);
        for (int k = 0; k < 6; ++k)
            faces[k].reset(made[k]);
        if (!wasCached)
            sequence->ReleaseFrame(first);
    }
    for (const auto& face : faces)
        if (!face)
            return nullptr;

    // Beside the project; a base whose names are all free, so nothing is
    // overwritten.
    std::string folder = GetFolderPath(database->GetName()).ToCharString();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string name = FaceBaseName(panorama->GetName());
    std::string base;
    for (int n = 1;; ++n) {
        base = folder + name + (n == 1 ? std::string() : std::to_string(n));
        bool taken = false;
        for (int k = 0; k < 6 && !taken; ++k)
            taken = PathTaken(FacePath(base, k));
        if (!taken)
            break;
        if (n > 999)
            return nullptr;
    }

    // Written in the order back, down, front, left, right, up; all are tried.
    constexpr int kWriteOrder[6] = {2, 5, 0, 1, 3, 4};
    CqvPNGSaver saver;
    saver.m_compressionLevel = 6;
    bool written[6] = {};
    bool all = true;
    for (int k : kWriteOrder) {
        written[k] = saver.Save(*faces[k], CqvString(FacePath(base, k).c_str()));
        all = all && written[k];
    }
    for (auto& face : faces)
        face.reset();

    std::unique_ptr<CqvShot> cube;
    if (all) {
        cube = std::make_unique<CqvShot>();
        cube->SetFieldMode(panorama->GetFieldMode());
        cube->SetConversionCode(panorama->GetConversionCode());
        if (cube->LoadImageSequence(CqvString((base + "_[flbrud].png").c_str()), CqvShot::kCube, 0, 5, 1)) {
            cube->CreateCameraFrames();
            CqvCamera& from = panorama->GetCamera();
            CqvCamera& to = cube->GetCamera();
            CqvVect3<double> position;
            if (from.GetPosition(position, -1))
                to.SetPosition(position, -1);
            to.SetFocal(0.5 * cube->GetImageHeight(), -1);
            double value = 0.0;
            if (from.GetPixelRatio(value, -1))
                to.SetPixelRatio(value, -1);
            if (from.GetDistortion(value, -1))
                to.SetDistortion(value, -1);
            CqvMatrix33 rotation;
            if (from.GetRotation(rotation, -1))
                to.SetRotation(rotation, -1);
            to.SetPrincipalPoint(CqvVect2<double>(cube->GetImageWidth() / 2, cube->GetImageHeight() / 2), -1);
            cube->SetName(panorama->GetName());
        } else {
            cube.reset();
        }
    }
    if (!cube)
        // A failed conversion leaves no files of its own behind.
        for (int k = 0; k < 6; ++k)
            if (written[k])
                std::remove(FacePath(base, k).c_str());
    return cube;
}
