// The OpenGL side of the locator: its point, its label and its picking.
#include "scene/objects/CsgLocator.h"

#include <GL/gl.h>

#include <cmath>

#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgLocatorMaterial.h"
#include "scene/drawing/CsgSelectionMaterial.h"

namespace {

// The point is drawn at the origin of the current modelview frame, which is the locator's own
// place. The size has to be set before glBegin, as OpenGL refuses that call inside a begin/end
// pair.
void DrawPoint(float size) {
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
}

// Colours are stored blue first while OpenGL takes red first, so the bytes {255, 0, 0} draw blue.
void SetColour(const unsigned char bgr[3]) {
    glColor3ub(bgr[2], bgr[1], bgr[0]);
}

// A point over a black rim. The point lies at the rim's very depth, so it
// passes a depth test that takes equal depths.
void DrawRimmedPoint(float rim, float size, const unsigned char bgr[3]) {
    glColor3ub(0, 0, 0);
    DrawPoint(rim);
    // Saves the depth function so that the pop below restores whatever the caller had set.
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    SetColour(bgr);
    DrawPoint(size);
    glPopAttrib();
}

// The floored window point of a world point; false when it has none that
// an integer can hold (a point at infinity, or projected past the range).
bool WindowPoint(const CsgDrawContext& context, const CsgTransformed::Vect& world, CqvPoint& out) {
    const CqvPoint2d p = context.Project({world.x, world.y, world.z, 1.0});
    const double limit = 2147483647.0;
    // The comparisons are negated so that a NaN, which fails every comparison, is refused as well.
    // The test must come before ProjectToWindow, whose result is in integers.
    if (!(std::fabs(p.x) < limit) || !(std::fabs(p.y) < limit))
        return false;
    out = context.ProjectToWindow({world.x, world.y, world.z, 1.0});
    return true;
}

// Whether a world point projects closer to the pick point than the pick size.
bool Near(const CsgDrawContext& context, const CqvPoint& point, const CsgTransformed::Vect& world) {
    CqvPoint q;
    if (!WindowPoint(context, world, q))
        return false;
    // Converting to double before subtracting keeps two far apart integer coordinates from
    // overflowing. With offsets 3 and 4 the distance is 5, which a pick size of 6 hits and one of
    // 5 does not.
    const double dx = static_cast<double>(point.x) - q.x;
    const double dy = static_cast<double>(point.y) - q.y;
    return context.GetPickSize() > std::sqrt(dx * dx + dy * dy);
}

bool Inside(const CsgDrawContext& context, const CqvRect& rect, const CsgTransformed::Vect& world) {
    CqvPoint q;
    return WindowPoint(context, world, q) && rect.Contains(q);
}

} // namespace

bool CsgLocator::IsPositionUsable(const CsgDrawContext& context) const {
    Vect p;
    if (!GetPosition(p))
        return false;
    const CsgCamera* camera = context.GetCamera();
    return camera == nullptr || !camera->IsLocked() || camera->IsPositioned();
}

void CsgLocator::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    auto* locatorMaterial = dynamic_cast<CsgLocatorMaterial*>(material);
    // Selection counts only in a pass with the selection material; under the locator material the
    // point keeps its ordinary look even when the object is selected.
    const bool selected = locatorMaterial == nullptr &&
                          dynamic_cast<CsgSelectionMaterial*>(material) != nullptr && IsSelected();
    // Past this line locatorMaterial is non-null exactly when selected is false, and the branches
    // below rely on that when they use it.
    if (locatorMaterial == nullptr && !selected)
        return;
    unsigned char selectedColour[3];
    CsgDrawContext::GetSelectionColor(selectedColour);

    const bool usable = IsPositionUsable(context);
    if (usable) {
        if (selected) {
            DrawRimmedPoint(10.0f, 7.0f, selectedColour);
        } else {
            unsigned char colour[3];
            locatorMaterial->GetColor(colour);
            DrawRimmedPoint(7.0f, 5.0f, colour);
        }
    }

    CoglPort* port = context.GetPort();
    // The point is already drawn here, so the label switches and a missing port suppress only the
    // text.
    if (port == nullptr || !context.GetDrawLocators() || !context.GetDrawLocatorLabels())
        return;
    // The default anchor is the object's origin and serves a usable position; otherwise the marker
    // lookup must fill it, or no label is drawn.
    Vect anchor;
    if (!usable && !GetMarkerPointInLocalSpace(anchor, context.GetCamera()))
        return;
    // The raster colour is taken when the position is set.
    if (selected) {
        SetColour(selectedColour);
    } else {
        unsigned char colour[3];
        locatorMaterial->GetMarkerColor(colour);
        SetColour(colour);
    }
    glRasterPos3d(anchor.x, anchor.y, anchor.z);
    port->DrawString(GetName());
}

void CsgLocator::DrawHover(CsgDrawContext& context) {
    if (!IsPositionUsable(context))
        return;
    unsigned char colour[3];
    CsgDrawContext::GetSelectionColor(colour);
    DrawRimmedPoint(10.0f, 7.0f, colour);
}

bool CsgLocator::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                        int& component) {
    if (pickMode == 11 && !HasMarkers())
        return false;
    if (!context.GetDrawLocators() || pickMode == 4 || pickMode == 5 || pickMode == 6 || pickMode == 8)
        return false;
    Vect world;
    bool found = false;
    if (IsPositionUsable(context)) {
        // The object's origin, taken to world space, is the locator's point.
        world = LocalToWorld(Vect());
        found = Near(context, point, world);
    }
    // The marker is tried also when a usable position was merely too far away. It overwrites
    // world, so the reported hit is the point that was actually near.
    if (!found && pickMode != 10 && GetMarkerPointInWorld(world, context.GetCamera()))
        found = Near(context, point, world);
    if (!found)
        return false;
    // The outputs are written only on success; a miss leaves the caller's values alone.
    hit = world;
    component = GetId();
    return true;
}

// The locator is taken as a whole, so the index collection stays untouched and the return value
// carries the result.
bool CsgLocator::SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                              CqvCollection<int>&) {
    if (pickMode == 11 && !HasMarkers())
        return false;
    if (IsPositionUsable(context) && Inside(context, rect, LocalToWorld(Vect())))
        return true;
    Vect world;
    return GetMarkerPointInWorld(world, context.GetCamera()) && Inside(context, rect, world);
}
