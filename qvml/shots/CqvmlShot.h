// "SHOT": one photograph or image sequence of a project with its camera frames,
// image plane, mask plane and time range. GetName and SetName are the shot's label
// ("n"); the tag stays reachable through CxmlElement.
#pragma once

#include "qvml/shots/CqvmlCameraFrame.h"
#include "qvml/shots/CqvmlImagePlane.h"
#include "qvml/shots/CqvmlMaskPlane.h"
#include "qvml/shots/CqvmlTimeRange.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>
#include <vector>

// Gathers what belongs to one picture or sequence: its size and other attributes, a list of camera
// frames, and one each of image plane, mask plane and time range. From here callers go down
// through the image plane to frames, markers and contour masks. The three single children are null
// until added, while camera frames are counted and read by index.
class CqvmlShot : public CxmlElement
{
public:
    CqvmlShot();
    static const TqvmlAttributeTable<CqvmlShot>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetName(const std::string& name) { m_label = name; }
    // Which name comes back depends on the static type: through a CqvmlShot it is the label,
    // through a CxmlElement reference it is the tag SHOT. CollectKinds in the tests relies on the
    // latter.
    const std::string& GetName() const { return m_label; }
    void SetCi(int ci) { m_ci = ci; }
    int GetCi() const { return m_ci; }
    void SetW(int w) { m_w = w; }
    int GetW() const { return m_w; }
    void SetH(int h) { m_h = h; }
    int GetH() const { return m_h; }
    void SetVup(int vup) { m_vup = vup; }
    int GetVup() const { return m_vup; }
    void SetZ(double z) { m_z = z; }
    double GetZ() const { return m_z; }
    void SetTf(bool tf) { m_tf = tf; }
    bool GetTf() const { return m_tf; }
    void SetRow(double row) { m_row = row; }
    double GetRow() const { return m_row; }
    void SetCol(double col) { m_col = col; }
    double GetCol() const { return m_col; }

    CqvmlTimeRange* AddTimeRange();
    CqvmlTimeRange* GetTimeRange() { return m_timeRange; }
    const CqvmlTimeRange* GetTimeRange() const { return m_timeRange; }

    CqvmlCameraFrame* AddCameraFrame();
    int GetCameraFrameCount() const { return static_cast<int>(m_cameraFrames.size()); }
    CqvmlCameraFrame* GetCameraFrame(int index) { return xmlCheckedAt(m_cameraFrames, index); }
    const CqvmlCameraFrame* GetCameraFrame(int index) const { return xmlCheckedAt(m_cameraFrames, index); }

    CqvmlImagePlane* AddImagePlane();
    // Null for a shot without an image plane, so test it before asking for frames.
    CqvmlImagePlane* GetImagePlane() { return m_imagePlane; }
    const CqvmlImagePlane* GetImagePlane() const { return m_imagePlane; }

    CqvmlMaskPlane* AddMaskPlane();
    CqvmlMaskPlane* GetMaskPlane() { return m_maskPlane; }
    const CqvmlMaskPlane* GetMaskPlane() const { return m_maskPlane; }

private:
    int m_id = 0;
    std::string m_label;
    int m_ci = 0;
    int m_w = 0;
    int m_h = 0;
    // Coded from 1, the word n; the same default stands in the attribute table.
    int m_vup = 1;
    double m_z = 0;
    // True by default, so tf is written just when it is false.
    bool m_tf = true;
    double m_row = 0;
    double m_col = 0;
    CqvmlTimeRange* m_timeRange = nullptr;
    // Plain pointers in the order of the AddCameraFrame calls; the class declares no destructor
    // that would free them.
    std::vector<CqvmlCameraFrame*> m_cameraFrames;
    CqvmlImagePlane* m_imagePlane = nullptr;
    CqvmlMaskPlane* m_maskPlane = nullptr;
};
