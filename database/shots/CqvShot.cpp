/*
 * Manages the images, camera, overlay, equalisation table and mask of a shot, and derives a cube
 * of six faces from a panorama. Loading images replaces the sequence and drops the cube made from
 * the old ones; GetCubeShot makes it again on demand by reprojecting the first frame, writing the
 * faces to files and opening those as a second shot. The mode setters and CreateCameraFrames
 * follow the m_cubeShot link, so that both shots stay in step. The sequences, table, mask and cube
 * shot are raw pointers owned by the shot.
 */
#include "database/shots/CqvShot.h"

#include "database/contours/CqvMaskContour.h"
#include "foundation/files/PathUtils.h"
#include "image/sequences/CqvImageSequence.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvTIFFSaver.h"
#include "image/model/PanoramaToCube.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Face files in the order they are written, and the pattern that opens them
// as frames 0 to 5: front, left, back, right, up, down.
const char* const kFaceSuffixes[6] = {"_b.tif", "_d.tif", "_f.tif", "_l.tif", "_r.tif", "_u.tif"};
const char* const kFacePattern = "_[flbrud].tif";

} // namespace

CqvShot::CqvShot() = default;

CqvShot::~CqvShot() {
    DropCubeShot();
    delete m_sequence;
    delete m_overlaySequence;
    delete m_equalizationTable;
    delete m_mask;
}

// The code is an index into the table and the result a set of bits: codes 0 to 5 give one bit
// each, later ones combinations, such as code 6 with 9 = 1 + 8. A code outside 0 to 14 gives 3,
// the same as the default code 10.
int CqvShot::GetConversionMode(int code) {
    static const int kModes[15] = {1, 2, 4, 8, 16, 32, 9, 18, 36, 27, 3, 7, 24, 56, 63};
    return code >= 0 && code < 15 ? kModes[code] : 3;
}

void CqvShot::SetImageSize(int width, int height) {
    m_imageWidth = width;
    m_imageHeight = height;
}

void CqvShot::SetFrameRange(int first, int last, int step) {
    m_firstFrame = first;
    m_lastFrame = last;
    m_frameStep = step;
}

int CqvShot::GetFrameCount() const {
    if (m_lastFrame < m_firstFrame || m_frameStep < 1)
        return 0;
    // The difference is taken in 64 bits because it can exceed an int. First 1, last 10 and step 4
    // give 9 / 4 + 1 = 3, the frames 1, 5 and 9.
    return static_cast<int>((static_cast<std::int64_t>(m_lastFrame) - m_firstFrame) / m_frameStep + 1);
}

bool CqvShot::SetImage(const CqvString& path, int type) {
    return LoadImageSequence(path, type, 0, 0, 1);
}

bool CqvShot::LoadImageSequence(const CqvString& path, int type, int first, int last, int step) {
    DropCubeShot();
    delete m_sequence;
    m_sequence = nullptr;
    // Type, range and path are stored before anything is opened, so that ReloadImage can repeat
    // the same request after a failure.
    m_type = type;
    SetFrameRange(first, last, step);
    m_imagePath = path;

    auto sequence = std::make_unique<CqvImageSequence>(path, first, last, step, m_fieldMode,
                                                       GetConversionMode(m_conversionCode));
    const int firstFrame = sequence->GetFirstFrame();
    const CqvImage* frame = sequence->GetFrame(firstFrame);
    // Returning here deletes the new sequence and leaves m_sequence null, which the other methods
    // take to mean a shot without images.
    if (sequence->GetWidth() == 0 || sequence->GetHeight() == 0 || !frame)
        return false;
    m_imageWidth = sequence->GetWidth();
    m_imageHeight = sequence->GetHeight();
    m_bitsPerChannel = frame->GetNumBitsPerChannel();
    // Cached while memory allows, not pinned.
    sequence->UnlockFrame(firstFrame);
    m_sequence = sequence.release();
    return true;
}

bool CqvShot::ReloadImage() {
    return LoadImageSequence(m_imagePath, m_type, m_firstFrame, m_lastFrame, m_frameStep);
}

CqvImage* CqvShot::GetImage(int frame) {
    if (!m_sequence)
        return nullptr;
    return m_sequence->GetFrame(frame == -1 ? m_sequence->GetFirstFrame() : frame);
}

// The mode is stored even when no images are open, because LoadImageSequence hands it to the
// sequence it creates.
void CqvShot::SetFieldMode(int mode) {
    for (CqvShot* shot = this; shot; shot = shot->m_cubeShot) {
        shot->m_fieldMode = mode;
        if (shot->m_sequence)
            shot->m_sequence->SetFieldOrder(mode);
    }
}

void CqvShot::SetConversionCode(int code) {
    for (CqvShot* shot = this; shot; shot = shot->m_cubeShot) {
        shot->m_conversionCode = code;
        if (shot->m_sequence)
            shot->m_sequence->SetConversionMode(GetConversionMode(code));
    }
}

void CqvShot::SetOverlayFieldMode(int mode) {
    for (CqvShot* shot = this; shot; shot = shot->m_cubeShot) {
        shot->m_overlayFieldMode = mode;
        if (shot->m_overlaySequence)
            shot->m_overlaySequence->SetFieldOrder(mode);
    }
}

void CqvShot::SetOverlayConversionCode(int code) {
    for (CqvShot* shot = this; shot; shot = shot->m_cubeShot) {
        shot->m_overlayConversionCode = code;
        if (shot->m_overlaySequence)
            shot->m_overlaySequence->SetConversionMode(GetConversionMode(code));
    }
}

// Answers true when there is nothing to compare, so an overlay and its mode can be set before the
// shot has images.
bool CqvShot::OverlaySizeFits() const {
    if (m_overlayMode != 1 || !m_sequence || !m_overlaySequence)
        return true;
    return m_overlaySequence->GetWidth() == m_imageWidth && m_overlaySequence->GetHeight() == m_imageHeight;
}

bool CqvShot::SetOverlayFile(const CqvString& path) {
    delete m_overlaySequence;
    m_overlaySequence = nullptr;
    m_overlayPath = path;
    m_overlaySequence =
        new CqvImageSequence(path, 0, 0, 1, m_overlayFieldMode, GetConversionMode(m_overlayConversionCode));
    // The previous overlay is already deleted at this point: a refusal leaves the shot with no
    // overlay, not with the old one.
    if (!OverlaySizeFits()) {
        delete m_overlaySequence;
        m_overlaySequence = nullptr;
        return false;
    }
    return true;
}

bool CqvShot::SetOverlayMode(int mode) {
    const int previous = m_overlayMode;
    // The new mode is set first because OverlaySizeFits reads it from the member; a refusal puts
    // the old one back.
    m_overlayMode = mode;
    if (!OverlaySizeFits()) {
        m_overlayMode = previous;
        return false;
    }
    return true;
}

CqvImage* CqvShot::GetOverlayImage() {
    if (!m_overlaySequence)
        return nullptr;
    return m_overlaySequence->GetFrame(m_overlaySequence->GetFirstFrame());
}

void CqvShot::CreateCameraFrames() {
    // The 64-bit counter lets the loop end even when the last frame is the largest int.
    for (CqvShot* shot = this; shot; shot = shot->m_cubeShot)
        for (std::int64_t frame = shot->m_firstFrame; frame <= shot->m_lastFrame; ++frame)
            shot->m_camera.SetAt(static_cast<std::int32_t>(frame), CqvCameraParameters());
}

CqvShot* CqvShot::GetCubeShot() {
    if (m_type == kCube)
        return this;
    if (m_type != kSpherical && m_type != kCylindrical)
        return nullptr;
    if (m_cubeShot) {
        // The panorama's camera may have changed since the cube was made. A new cube needs no call
        // here, as CreateCubeShot refreshes it itself.
        RefreshCubeCamera();
        return m_cubeShot;
    }
    return CreateCubeShot() ? m_cubeShot : nullptr;
}

// Needs m_cubeShot to be set. It starts from the cube's own parameters, so values not assigned
// below survive. If the panorama has no camera frame, the cube keeps its pose, but focal and
// principal point are still set.
void CqvShot::RefreshCubeCamera() {
    CqvCameraParameters cube;
    if (!m_cubeShot->m_camera.GetParameters(cube, -1))
        return;
    CqvCameraParameters panorama;
    if (m_camera.GetParameters(panorama, -1)) {
        cube.m_position = panorama.m_position;
        cube.m_rotation = panorama.m_rotation;
        cube.m_distortion = panorama.m_distortion;
        cube.m_pixelRatio = panorama.m_pixelRatio;
    }
    // A focal of half the face size gives the 90 degrees that one cube face spans: 256 for a face
    // of 512 pixels. The centre is an integer division, so a width of 513 gives 256.
    cube.m_focal = m_cubeShot->m_imageHeight * 0.5;
    cube.m_principalX = m_cubeShot->m_imageWidth / 2;
    cube.m_principalY = m_cubeShot->m_imageHeight / 2;
    m_cubeShot->m_camera.SetParameters(cube, -1);
}

bool CqvShot::CreateCubeShot() {
    if ((m_type != kSpherical && m_type != kCylindrical) || !m_sequence)
        return false;
    // The earlier cube must go while the members still hold its folder and base path; they are
    // overwritten below, and its files could then no longer be found.
    DropCubeShot();

    std::unique_ptr<CqvCubeFace> faces[6]; // front, left, back, right, up, down
    {
        const int first = m_sequence->GetFirstFrame();
        // A frame that was in the cache before may be in a caller's hands: only
        // one read for the cube alone is dropped again.
        const bool wasCached = m_sequence->IsFrameCached(first);
        const CqvImage* frame = m_sequence->GetFrame(first);
        if (!frame)
            return false;
        // The reprojection reads 8-bit colour; other frames go through a copy.
        std::unique_ptr<CqvImageT<CqvColor>> converted;
        const CqvImageT<CqvColor>* panorama = dynamic_cast<const CqvImageT<CqvColor>*>(frame);
        if (!panorama) {
            converted = std::make_unique<CqvImageT<CqvColor>>(*frame);
            panorama = converted.get();
        }
        CqvCubeFace* made[6] = {};
        if (m_type == kSpherical)
            SphericalToCube(*panorama, made[0], made[1], made[2], made[3], made[4], made[5],
                            CqvImage::Bilinear);
        else
            CylindricalToCube(*panorama, made[0], made[1], made[2], made[3], made[4], made[5],
                              CqvImage::Bilinear);
        // The reprojection returns raw pointers. Owning them at once frees the faces that were
        // made if another is missing and the method returns early.
        for (int k = 0; k < 6; ++k)
            faces[k].reset(made[k]);
        // Only now may the frame go: panorama can point straight at it, and the reprojection has
        // just finished reading.
        if (!wasCached)
            m_sequence->ReleaseFrame(first);
    }
    for (const auto& face : faces)
        if (!face)
            return false;

    // A folder of our own: nobody else can place or swap files under the names
    // the cube shot opens.
    const CqvString temp = GetTempFolder();
    if (temp.IsEmpty())
        return false;
    // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer; it
    // creates the folder with access for the current user only.
    std::string folderTemplate = (temp + CqvString("tessaform-cube-XXXXXX")).ToCharString();
    if (!mkdtemp(folderTemplate.data()))
        return false;
    // Kept in members before the first file is written, so that DropCubeShot can clean up after
    // any failure below.
    m_cubeFolder = CqvString(folderTemplate.c_str());
    m_cubeBasePath = m_cubeFolder + CqvString("/cube");

    // Files in the order back, down, front, left, right, up.
    const CqvCubeFace* inFileOrder[6] = {faces[2].get(), faces[5].get(), faces[0].get(),
                                         faces[1].get(), faces[3].get(), faces[4].get()};
    CqvTIFFSaver saver;
    bool written = true;
    // Save stands to the left of &&, so each face is attempted even after one has failed, and a
    // single failure keeps the result false.
    for (int k = 0; k < 6; ++k)
        written = saver.Save(*inFileOrder[k], m_cubeBasePath + CqvString(kFaceSuffixes[k])) && written;

    if (written) {
        m_cubeShot = new CqvShot();
        // Both settings must precede the load, which builds the sequence from them.
        m_cubeShot->m_fieldMode = m_fieldMode;
        m_cubeShot->m_conversionCode = m_conversionCode;
        if (m_cubeShot->LoadImageSequence(m_cubeBasePath + CqvString(kFacePattern), kCube, 0, 5, 1)) {
            // The frames must exist before the refresh, which gives up when the cube's camera has
            // no first frame.
            m_cubeShot->CreateCameraFrames();
            RefreshCubeCamera();
        } else {
            written = false;
        }
    }
    if (!written)
        DropCubeShot();
    return written;
}

void CqvShot::DropCubeShot() {
    // The cube shot goes before the files its sequence was opened on, and the files before the
    // folder, since rmdir removes only an empty one. After a partly failed write some files may
    // not exist; remove then just fails and the loop goes on.
    delete m_cubeShot;
    m_cubeShot = nullptr;
    if (!m_cubeBasePath.IsEmpty()) {
        for (const char* suffix : kFaceSuffixes)
            std::remove((m_cubeBasePath + CqvString(suffix)).ToCharString());
        m_cubeBasePath.Empty();
    }
    if (!m_cubeFolder.IsEmpty()) {
        rmdir(m_cubeFolder.ToCharString());
        m_cubeFolder.Empty();
    }
}

void CqvShot::SetStripPosition(double row, double column) {
    m_stripRow = row;
    m_stripColumn = column;
}

void CqvShot::GetStripPosition(double& row, double& column) const {
    row = m_stripRow;
    column = m_stripColumn;
}

void CqvShot::SetEqualizationTable(CqvEqualizationTable* table) {
    // Without this test, passing the current table again would delete it and keep a dangling
    // pointer.
    if (table == m_equalizationTable)
        return;
    delete m_equalizationTable;
    m_equalizationTable = table;
}

bool CqvShot::HasContourMask() const {
    return m_mask && m_mask->GetKind() == CqvMask::kContourMask;
}

// Pointers to the previous mask become invalid here. The new mask takes the size and depth of this
// moment, so images should be loaded first: a new shot still has the size -1 by -1 and depth 0.
CqvMask* CqvShot::CreateMask() {
    delete m_mask;
    m_mask = new CqvMaskContour(m_imageWidth, m_imageHeight, m_bitsPerChannel);
    return m_mask;
}

CqvImage* CqvShot::GetMaskImage(int frame) {
    return m_mask ? m_mask->GetMaskImage(frame) : nullptr;
}
