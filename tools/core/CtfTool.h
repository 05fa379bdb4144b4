// Base of the application's tools and manipulators: the framework tool with
// both snapping engines, the index of its tool-properties record, the common
// snapping keys, the assistant texts and the snap feedback in the 3D views.
// Events with Alt held are refused, so that they reach the navigation tools.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvVect3.h"
#include "toolkit/core/CqvTool.h"
#include "tools/core/Ctf3DSnapEvent.h"
#include "tools/core/CtfSnapEvent.h"

#include <array>

class CqvMatrix33;
class Ctf3DView_Itf;

class CtfTool : public virtual CqvTool {
public:
    using Vect = CqvVect3<double>;

    CtfTool();
    ~CtfTool() override;

    const char* GetClassName() const override { return "CtfTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent&) override {}
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;

    virtual void Refresh();
    virtual bool Restart();
    virtual void Apply(const CqvToolEvent& event);
    virtual void GetSnapPoint(Vect& out);
    virtual void OnToolPropertiesChanged() {}
    virtual void OnToolPropertyChanged(int propertyId);
    virtual void ReadSnapSettings();
    virtual void ClearAssistantTexts();
    virtual void ShowAssistantTexts() {}
    virtual void SetLastPoint(const CqvPoint& point) { m_lastPoint = point; }
    virtual void ZoomAtSnapPoint();
    virtual void CentreOnSnapPoint();

    int GetPropertiesIndex() const { return m_propertiesIndex; }
    void SetPropertiesIndex(int index) { m_propertiesIndex = index; }
    Ctf3DSnapEvent& Get3DSnap() { return m_3DSnap; }
    CtfSnapEvent& GetSnap() { return m_snap; }
    const CqvPoint& GetLastPoint() const { return m_lastPoint; }

    // The program-wide zoom toggle: the view zoomed in, if any. A view
    // forgets itself when it goes; so does an emptied document.
    static Ctf3DView_Itf* GetZoomedView();
    static void ForgetZoomView(const Ctf3DView_Itf* view);

protected:
    Ctf3DSnapEvent m_3DSnap;
    CtfSnapEvent m_snap;
    CqvPoint m_lastPoint;
    std::array<double, 3> m_last3DPoint{0.0, 0.0, 0.0};
    int m_propertiesIndex = -1;
};

// The angles (x, y, z) of a rotation matrix, the smaller of its two solutions.
void EulerAnglesFromRotation(const CqvMatrix33& rotation, double angles[3]);
