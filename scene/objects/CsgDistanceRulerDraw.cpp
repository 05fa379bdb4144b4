// The distance ruler drawn: the measuring line and its label.
#include "scene/objects/CsgDistanceRuler.h"

#include <GL/gl.h>

#include <cmath>

#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgSelectionMaterial.h"

// The context goes unnamed because the unit is read from a static member.
double CsgDistanceRuler::ConvertLength(double length, const CsgDrawContext&) {
    return ConvertLength(length, CsgDrawContext::GetDistanceUnits());
}

CqvString CsgDistanceRuler::GetLabelText() const {
    return FormatMeasure(ConvertLength(GetLength(), CsgDrawContext::GetDistanceUnits()),
                         CsgDrawContext::GetMeasurementDecimals());
}

void CsgDistanceRuler::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    if (IsSelected() || material == nullptr || !CsgDrawContext::GetShowRulers())
        return;
    const CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return;
    // The material's type tells a picking draw from a visible one.
    const bool selectionMaterial = dynamic_cast<CsgSelectionMaterial*>(material) != nullptr;
    if (selectionMaterial && !context.IsSelectionPass())
        return;
    // Paired with the glPopAttrib at the end, so no return may be added in between.
    BeginRulerState();

    const CqvString text = GetLabelText();
    const Vect a = LocalToWorld(GetStartPoint());
    const Vect b = LocalToWorld(GetEndPoint());
    Vect m = (a + b) * 0.5;
    if (!selectionMaterial) {
        // The pixel size is a world length while the arrow is drawn in the ruler's frame, hence
        // the division: 0.06 in the world at scale 2 becomes 0.03.
        const double arrow = context.GetWorldSizeOfPixels(m, 12) / ScaleX();
        context.DrawArrow(GetStartPoint(), GetEndPoint(), arrow, 3.0, true);
    }

    // Ten pixels beside the line, across it as the camera sees it; a line
    // seen end on keeps its label at the midpoint.
    const Vect view = camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0));
    // Perpendicular to both the view and the line; its length shrinks to zero as the line turns
    // end on, which the test below guards before dividing.
    const Vect across = view.Cross(b - a);
    const double length = std::sqrt(across.Dot(across));
    if (length > 1e-10)
        m = m + across * (context.GetWorldSizeOfPixels(m, 10) / length);
    const Vect p = WorldToLocal(m);
    DrawLabelBackground(context, m, p, text);

    if (CoglPort* port = context.GetPort()) {
        // The colour must be set first, because glRasterPos captures the current colour for the
        // text that follows.
        SetRulerColour();
        glRasterPos3d(p.x, p.y, p.z);
        port->DrawString(text);
    }
    glPopAttrib();
}
