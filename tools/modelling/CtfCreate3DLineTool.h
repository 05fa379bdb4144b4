// Builds a 3D polyline from photographs: each point is clicked in views
// locked on calibrated shots; a point seen in two shots is placed where the
// two viewing rays pass nearest, and the points seen in one shot only are
// laid on the plane of the triangulated ones. Enter adds the polyline as a
// new mesh of vertices and edges, one undo step.
#pragma once

#include "foundation/geometry/CqvPoint2d.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "tools/core/CtfTool.h"

#include <map>
#include <vector>

class CsgDrawContext;

class CtfCreate3DLineTool : public CtfTool {
public:
    CtfCreate3DLineTool();

    const char* GetClassName() const override { return "CtfCreate3DLineTool"; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;

    void TriangulateCurrentPoint();
    void ProjectPointsOnPlane();
    void CreateLineMesh();
    // The point of ray A nearest ray B; false (out unchanged) when a shot
    // gives no ray or the rays are parallel.
    bool TriangulateFromTwoShots(std::int32_t shotA, std::int32_t shotB, const CqvPoint2d& pointA,
                                 const CqvPoint2d& pointB, Vect& out) const;
    // The viewing ray of an image point of a shot; false for a missing shot or
    // one without a camera for its frame.
    bool RayOf(std::int32_t shotId, const CqvPoint2d& point, Vect& origin, Vect& direction) const;

    const std::vector<CsgIntersectionElement>& GetPoints() const { return m_points; }
    int GetCurrentIndex() const { return m_currentIndex; }
    const std::map<int, Vect>& GetTriangulated() const { return m_triangulated; }

private:
    // The first two observations with rays (smaller shot id first); false
    // when the point has fewer.
    bool TriangulatePoint(const CsgIntersectionElement& point, Vect& out) const;
    void Snap(const CqvToolEvent& event, CsgDrawContext& context);
    // The shot the view's camera is locked on, -1 for none.
    std::int32_t LockedShot(const CqvToolEvent& event) const;
    void Observe(const CqvToolEvent& event, std::int32_t shot);

    std::vector<CsgIntersectionElement> m_points;
    int m_currentIndex = 0;
    Ctf3DSnapEvent m_lineSnap;
    std::map<int, Vect> m_triangulated;
};
