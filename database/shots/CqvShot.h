// A photograph of the document: one image, a numbered sequence, a cube of six
// faces, or a spherical or cylindrical panorama, with the camera of each
// frame, an optional overlay image, colour-equalisation data and a mask. A
// panorama makes on demand a linked cube shot of six reprojected faces, on
// which markers and calibration work as on six ordinary images.
#pragma once

#include "database/shots/CqvCamera.h"
#include "database/elements/CqvElementNamed.h"
#include "foundation/core/CqvEqualizationTable.h"
#include "foundation/text/CqvString.h"

class CqvImage;
class CqvImageSequence;
class CqvMask;

class CqvShot : public CqvElementNamed {
public:
    // Shot types.
    static constexpr int kNoType = 0;
    static constexpr int kPlane = 1;
    static constexpr int kCube = 2;
    static constexpr int kSpherical = 3;
    static constexpr int kCylindrical = 4;
    // Conversion code of a new shot: grey or colour, 8 bits.
    static constexpr int kDefaultConversionCode = 10;

    CqvShot();
    CqvShot(const CqvShot&) = delete;
    CqvShot& operator=(const CqvShot&) = delete;
    // Drops the cube shot with its face files, then frees what the shot owns.
    ~CqvShot() override;

    // The set of image types (a conversion mode) that a conversion code accepts.
    static int GetConversionMode(int code);

    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    CqvCamera& GetCamera() { return m_camera; }

    void SetImageSize(int width, int height);
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    int GetBitsPerChannel() const { return m_bitsPerChannel; }

    void SetFrameRange(int first, int last, int step);
    int GetFirstFrame() const { return m_firstFrame; }
    int GetLastFrame() const { return m_lastFrame; }
    int GetFrameStep() const { return m_frameStep; }
    // Frames first, first + step, ... up to last; 0 when last < first or the
    // step is below 1.
    int GetFrameCount() const;

    const CqvString& GetImagePath() const { return m_imagePath; }
    // A single image: frames 0 to 0.
    bool SetImage(const CqvString& path, int type);
    // Opens the images (a file name or a frame pattern) after dropping the cube
    // shot; true when the first frame was read, which gives the image size and
    // depth. On failure the shot keeps no images and its old size.
    bool LoadImageSequence(const CqvString& path, int type, int first, int last, int step);
    bool ReloadImage();
    // The frame, kept by the image sequence; -1 is the first frame. Null
    // without images.
    CqvImage* GetImage(int frame);
    CqvImageSequence* GetImageSequence() const { return m_sequence; }

    // Stored here and in the linked cube shots; open images take them at once.
    void SetFieldMode(int mode);
    int GetFieldMode() const { return m_fieldMode; }
    void SetConversionCode(int code);
    int GetConversionCode() const { return m_conversionCode; }

    // The overlay image: a one-frame sequence over a file. Mode 1 needs an
    // overlay of the shot's image size; a mode or file that fails that test is
    // refused and the previous mode kept.
    bool SetOverlayFile(const CqvString& path);
    const CqvString& GetOverlayPath() const { return m_overlayPath; }
    bool SetOverlayMode(int mode);
    int GetOverlayMode() const { return m_overlayMode; }
    CqvImage* GetOverlayImage();
    void SetOverlayFieldMode(int mode);
    int GetOverlayFieldMode() const { return m_overlayFieldMode; }
    void SetOverlayConversionCode(int code);
    int GetOverlayConversionCode() const { return m_overlayConversionCode; }
    CqvImageSequence* GetOverlaySequence() const { return m_overlaySequence; }

    // Default camera parameters for every frame number from first to last, one
    // apart, here and in the linked cube shots.
    void CreateCameraFrames();

    // A cube shot answers itself, a panorama its cube shot (made at the first
    // call, its camera refreshed from the panorama's at each later one), any
    // other shot none.
    CqvShot* GetCubeShot();
    // Reprojects the panorama's first frame into six faces, writes them as TIFF
    // files into a private temporary folder and opens them as a new cube shot.
    bool CreateCubeShot();
    // Deletes the cube shot, its face files and their folder.
    void DropCubeShot();
    const CqvString& GetCubeBasePath() const { return m_cubeBasePath; }

    void SetLevelCount(int n) { m_levelCount = n; }
    int GetLevelCount() const { return m_levelCount; }
    // 0 none, 1 a quarter turn clockwise, 2 counter-clockwise, 3 a half turn.
    void SetRotation(int code) { m_rotation = code; }
    int GetRotation() const { return m_rotation; }
    void SetUsedForTextures(bool used) { m_usedForTextures = used; }
    bool IsUsedForTextures() const { return m_usedForTextures; }
    void SetScreenDepth(double depth) { m_screenDepth = depth; }
    double GetScreenDepth() const { return m_screenDepth; }
    void SetStripPosition(double row, double column);
    void GetStripPosition(double& row, double& column) const;
    void SetStitchGroup(int n) { m_stitchGroup = n; }
    int GetStitchGroup() const { return m_stitchGroup; }

    // Takes ownership of the table (null allowed), deleting the previous one.
    void SetEqualizationTable(CqvEqualizationTable* table);
    CqvEqualizationTable* GetEqualizationTable() const { return m_equalizationTable; }
    void SetEqualizationFactor(float factor) { m_equalizationFactor = factor; }
    float GetEqualizationFactor() const { return m_equalizationFactor; }

    CqvMask* GetMask() const { return m_mask; }
    bool HasContourMask() const;
    // A new contour mask of the shot's image size and depth, replacing any mask.
    CqvMask* CreateMask();
    // The mask's image of the frame, owned by the caller; null without a mask.
    CqvImage* GetMaskImage(int frame);

private:
    bool OverlaySizeFits() const;
    // The cube's first camera frame from the panorama's: pose, distortion and
    // pixel ratio copied, focal half the face height, principal point centred.
    void RefreshCubeCamera();

    int m_type = kNoType;
    CqvCamera m_camera;
    int m_imageWidth = -1;
    int m_imageHeight = -1;
    int m_bitsPerChannel = 0;
    int m_firstFrame = -1;
    int m_lastFrame = -1;
    int m_frameStep = 1;
    CqvString m_imagePath;
    int m_fieldMode = 0;
    int m_conversionCode = kDefaultConversionCode;
    CqvImageSequence* m_sequence = nullptr;
    CqvShot* m_cubeShot = nullptr;
    CqvString m_cubeBasePath;
    CqvString m_cubeFolder; // private folder of the face files
    int m_levelCount = 1;
    int m_rotation = 0;
    double m_stripRow = 0.0;
    double m_stripColumn = 0.0;
    bool m_usedForTextures = true;
    double m_screenDepth = 0.0;
    CqvString m_overlayPath;
    int m_overlayFieldMode = 0;
    int m_overlayMode = 0;
    int m_overlayConversionCode = kDefaultConversionCode;
    CqvImageSequence* m_overlaySequence = nullptr;
    int m_stitchGroup = 0;
    CqvEqualizationTable* m_equalizationTable = nullptr;
    float m_equalizationFactor = 1.0f;
    CqvMask* m_mask = nullptr;
};
