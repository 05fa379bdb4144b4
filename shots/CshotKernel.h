// The shot sub-kernel: the photographs of a document (shots), the camera
// devices they share, each shot's overlay, image transformation and 2-D
// contours. The document data lives in the database; every lasting change
// the user makes is an undoable action whose do and undo call back in here,
// so that the data-id notices and the shot notifiers follow each of them.
// Its own state is an edit buffer of camera and overlay values that a panel
// fills and applies with a command, the focal unit shown and the locator
// whose marker the markers page shows.
//
// Data ids 4000001-4000085: commands 4000001-4000006, values 4000009-4000072,
// actions 4000075-4000085.
#pragma once

#include "database/contours/CqvContourNodesIterator.h"
#include "database/contours/CqvPolygon2D.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "foundation/text/CqvString.h"
#include "foundation/geometry/CqvVect2.h"
#include "shots/CqvContourEditor.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CqvCameraDevice;
class CqvDataControl;
class CqvImageSequence;
class CqvShot;

class CshotKernel
    : public CqvContourEditor<CqvPolygon2D, CqvVect2<double>, CqvContourNodesIterator<CqvVect2<double>>> {
public:
    using Polygon = CqvPolygon2D;
    using Point = CqvVect2<double>;
    using NodeIterator = CqvContourNodesIterator<Point>;
    using Editor = CqvContourEditor<Polygon, Point, NodeIterator>;
    using CameraMap = std::map<std::int32_t, CqvCameraParameters>;

    // Overlay types: 1 an image file; 2 and 3 the pair SwitchOverlayTypes exchanges.
    static constexpr int kOverlayFile = 1;

    CshotKernel();
    ~CshotKernel() override;

    // Data server part.
    void RegisterIds() override;
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;
    void SetActionValue(CqvDataControl& request) override;
    void GetActionValue(CqvDataControl& request) override;
    // Writes the edit buffer into the selected shots (4000002-4000004, 4000006).
    void ApplyCommand(std::int32_t id) override;
    // Reads the edit buffer from the one selected shot (same commands).
    void ResetCommand(std::int32_t id) override;

    // Contour editor: each change also publishes a CshotPolygon2DNotifier.
    void UpdateContours(const PolygonMap& polygons) override;
    void MoveContourNodes(std::int32_t id, const NodeMap& nodes) override;
    bool InsertContourNode(std::int32_t id, const NodeIterator& position, const Point& point) override;
    // With one shot selected the copy replaces the contour under the id, in
    // the database and in the shot's mask at frame 0, and is answered (the
    // kernel's, not the caller's); otherwise nothing changes and null.
    Polygon* DuplicatePolygon(std::int32_t id, const std::vector<NodeIterator>& nodes) override;

    // Contours of shots, each an undoable step.
    virtual void CreateContour(std::int32_t shotId, int frame, Polygon* polygon);
    virtual void RemoveContour(std::int32_t shotId, int frame, const std::set<std::int32_t>& ids);
    // A drag is one action, current and uncommitted from Begin to End; each
    // update moves by a further (dx, dy).
    virtual void BeginMoveContours(const std::set<std::int32_t>& ids);
    virtual void UpdateMoveContours(double dx, double dy);
    virtual void EndMoveContours();
    virtual void BeginMoveContourNodes(std::int32_t id, const std::set<std::int32_t>& indices);
    virtual void UpdateMoveContourNodes(double dx, double dy);
    virtual void EndMoveContourNodes();
    virtual void AddContourNode(std::int32_t id, const NodeIterator& position, const Point& point);
    virtual void DeleteContourNodes(std::int32_t id, const std::vector<NodeIterator>& nodes);

    // The polygon joins the database (AddContour) and the shot's contour mask
    // at the frame. -1 when the database refuses it (the polygon stays the
    // caller's) or the shot is missing or has no contour mask (the polygon
    // stays in the database).
    std::int32_t AddContourToShot(std::int32_t shotId, int frame, Polygon* polygon, std::int32_t id);
    // The polygon leaves the database and the shot's mask at the frame and
    // becomes the caller's. Null, and nothing changes, when the id holds no
    // polygon or the shot is missing or has no contour mask.
    Polygon* RemoveContourFromShot(std::int32_t shotId, int frame, std::int32_t id);

    // Shots and camera devices. The Add and Delete forms are undoable steps;
    // Insert and Release change the database and publish the notifiers.
    std::int32_t AddShot(CqvShot* shot);
    std::int32_t InsertShot(CqvShot* shot, std::int32_t id);
    void DeleteShot(std::int32_t id);
    CqvShot* ReleaseShot(std::int32_t id);
    std::int32_t AddCameraDevice(CqvCameraDevice* device);
    std::int32_t InsertCameraDevice(CqvCameraDevice* device, std::int32_t id);
    void DeleteCameraDevice(std::int32_t id);
    CqvCameraDevice* ReleaseCameraDevice(std::int32_t id);

    // Cameras of shots.
    void ChangeCamera(std::int32_t shotId, int frame, const CqvCameraParameters& parameters);
    void BeginChangeCamera(const std::set<std::int32_t>& shotIds, bool record);
    void UpdateChangeCamera(const CameraMap& parameters);
    void EndChangeCamera(bool commit);
    void NotifyCameraChanged(std::int32_t shotId, int frame, const CqvCameraParameters& parameters);

    // Overlays, camera devices and image transformations: Change is the
    // undoable step, Set the write it does.
    void ChangeOverlay(std::int32_t shotId, int type, const CqvString& path);
    void SetOverlay(std::int32_t shotId, int type, const CqvString& path);
    void ChangeFilmBackInfo(std::int32_t deviceId, int state, double width, double height);
    void SetFilmBackInfo(std::int32_t deviceId, int state, double width, double height);
    void ChangeFocalInfo(std::int32_t deviceId, int state, double fieldOfView);
    void SetFocalInfo(std::int32_t deviceId, int state, double fieldOfView);
    void ChangeDistoInfo(std::int32_t deviceId, int state, double distortion);
    void SetDistoInfo(std::int32_t deviceId, int state, double distortion);
    void ChangePPointInfo(std::int32_t deviceId, int state, double x, double y);
    void SetPPointInfo(std::int32_t deviceId, int state, double x, double y);
    void ChangeScanInfo(std::int32_t deviceId, int width, int height);
    void SetScanInfo(std::int32_t deviceId, int width, int height);
    // One step over every selected shot.
    void SetImageTransformation(int code);
    void ChangeTransformation(std::int32_t shotId, int code);
    void NotifyTransformationChanged(std::int32_t shotId, int code);
    void SwitchOverlayTypes();

    // Image files. NotifyShotNotFound is true when there is no sequence or it
    // delivers its first frame; else it asks for the file (path becomes the
    // answer, or empty) and is false. NotifySequenceChanged reopens the shot's
    // images from the answered path when it must.
    bool NotifyShotNotFound(CqvImageSequence* sequence, CqvString& path);
    bool NotifySequenceChanged(CqvShot* shot);
    // Shots whose images cannot be found or reopened are deleted, not undoably.
    void CheckAllShotImages();

    // A focal length in 35 mm terms proposed from a photograph's EXIF data;
    // false, with a prompt, when the file has no header or no focal length
    // that a lens could have.
    bool ReadExifCameraData(const CqvString& path, double& focal);
    // The same from the first of the photographs loaded together; when it
    // has no header, the prompt names every one of them without a header.
    bool ReadExifCameraData(const std::vector<CqvString>& paths, double& focal);
    // The focal length of the shot's camera in millimetres on its device's
    // film back; 0 without a device.
    double GetFocalInMillimetres(CqvShot* shot);

    // The edit buffer and the display settings.
    const std::array<double, 9>& GetRotationBuffer() const { return m_rotation; }
    const std::array<double, 3>& GetTranslationBuffer() const { return m_translation; }
    const std::array<double, 2>& GetPrincipalPointBuffer() const { return m_principalPoint; }
    int GetOverlayTypeBuffer() const { return m_overlayType; }
    const CqvString& GetOverlayPathBuffer() const { return m_overlayPath; }
    bool IsFocalInMillimetres() const { return m_focalInMillimetres; }
    std::int32_t GetCurrentMarkerLocator() const { return m_currentLocator; }

private:
    // The selected ids of a kind in selection order.
    std::vector<std::int32_t> Selected(int kind);
    // The one selected shot or device, else null.
    CqvShot* SingleShot();
    CqvCameraDevice* SingleDevice();
    void Refresh(std::int32_t id);
    void MarkModified();
    void PublishPolygonChange();
    void Prompt(std::int32_t message, bool remember);
    void Prompt(std::int32_t message, const CqvString& text, bool remember);

    void GetShotValue(CqvDataControl& request, CqvShot* shot);
    void SetShotValue(CqvDataControl& request, CqvShot* shot);
    void GetDeviceValue(CqvDataControl& request, CqvCameraDevice* device);
    void SetDeviceValue(CqvDataControl& request, CqvCameraDevice* device);
    void SetCameraValueAtOnce(CqvDataControl& request, CqvShot* shot);
    void AssignCameraDevice(CqvShot* shot, std::int32_t deviceId);
    void ListCameraDevices(CqvDataControl& request, CqvShot* shot);
    void ListMarkedLocators(CqvDataControl& request, CqvShot* shot);
    void DeleteSelectedShots();
    void ReloadSelectedShots();
    void RemoveSelectedContours();
    bool CanRemoveSelectedContours();

    std::array<double, 9> m_rotation = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    std::array<double, 3> m_translation = {0.0, 0.0, 0.0};
    std::array<double, 2> m_principalPoint = {0.0, 0.0};
    int m_overlayType = 0;
    CqvString m_overlayPath;
    bool m_focalInMillimetres = true;
    std::int32_t m_currentLocator = -1;
    std::int32_t m_lastInserted = -1; // the id of the last shot or device inserted
};
