// The angle ruler drawn: its arms, the fan between them and the label.
#include "scene/objects/CsgAngleRuler.h"

#include <GL/gl.h>

#include <cmath>

#include "mesh/CqvEdge.h"
#include "mesh/CqvVertex.h"
#include "gl/CoglPort.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgSelectionMaterial.h"

namespace {

using Vect = CsgTransformed::Vect;

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// A zero vector comes back unchanged, which avoids dividing by zero for an arm without length.
Vect Unit(const Vect& v) {
    const double l = Length(v);
    return l > 0.0 ? v * (1.0 / l) : v;
}

} // namespace

CqvString CsgAngleRuler::GetLabelText() const {
    return FormatMeasure(ConvertAngle(GetAngle(), CsgDrawContext::GetAngleUnits()),
                         CsgDrawContext::GetMeasurementDecimals());
}

void CsgAngleRuler::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    // These checks come before BeginRulerState, so returning here needs no glPopAttrib; the
    // returns after it do.
    if (material == nullptr || IsSelected() || !CsgDrawContext::GetShowRulers())
        return;
    BeginRulerState();
    if (dynamic_cast<CsgSelectionMaterial*>(material) != nullptr) {
        glPopAttrib();
        return;
    }

    // The arms and their end points.
    glLineWidth(CsgDrawContext::GetLineWidth());
    glBegin(GL_LINES);
    for (int i = 0; i < GetEdgeCount(); ++i) {
        const CqvEdge* e = GetEdge(i);
        CqvVertex *a = nullptr, *b = nullptr;
        if (e != nullptr)
            e->GetVertices(a, b);
        // An edge gives both ends or neither: GL_LINES pairs vertices in order, so a lone one
        // would shift the pairs of the edges after it.
        if (a == nullptr || b == nullptr)
            continue;
        glVertex3d(a->x, a->y, a->z);
        glVertex3d(b->x, b->y, b->z);
    }
    glEnd();
    glBegin(GL_POINTS);
    for (int i = 0; i < GetVertexCount(); ++i)
        if (const CqvVertex* v = GetVertex(i))
            glVertex3d(v->x, v->y, v->z);
    glEnd();

    // The fan, from the first arm to the second at half the shorter arm.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without the depth test, geometry already drawn in front cannot hide the fan or the label.
    glDisable(GL_DEPTH_TEST);
    SetRulerColour(20);
    const Vect apex = GetApex();
    const Vect h1 = (GetFirstArmEnd() - apex) * 0.5;
    const Vect h2 = (GetSecondArmEnd() - apex) * 0.5;
    // Arms of length 2 and 3.6 give a radius of 1.
    const double r = Length(h2) < Length(h1) ? Length(h2) : Length(h1);
    const Vect e1 = Unit(h1);
    const Vect e2 = Unit(h2);
    glBegin(GL_POLYGON);
    glVertex3d(apex.x, apex.y, apex.z);
    // Gives 51 points from the first arm to the second. The squares of a and b add up to 1, so the
    // rim is a circular arc when the arms are perpendicular; at 60 degrees its middle bulges to
    // about 1.22 r.
    for (int k = 0; k <= 100; k += 2) {
        const double t = k * 0.01;
        const double b = std::sqrt(t);
        // The last step is set outright, so rounding in t cannot put a negative number under the
        // root.
        const double a = k == 100 ? 0.0 : std::sqrt(1.0 - t);
        const Vect p = apex + (e1 * a + e2 * b) * r;
        glVertex3d(p.x, p.y, p.z);
    }
    glVertex3d(apex.x, apex.y, apex.z);
    glEnd();
    glDisable(GL_BLEND);

    // The label inside the angle, nearer the first arm. The box is sized at
    // the label's world position.
    const CqvString text = GetLabelText();
    // The squares of 0.8 and 0.6 also add up to 1: in a right angle the label starts r / 2 from
    // the apex, about 37 degrees from the first arm.
    const Vect label = apex + (e1 * 0.8 + e2 * 0.6) * (r / 2.0);
    DrawLabelBackground(context, LocalToWorld(label), label, text);
    if (CoglPort* port = context.GetPort()) {
        // The colour has to be set before glRasterPos3d, which captures the current colour for the
        // raster position.
        SetRulerColour();
        glRasterPos3d(label.x, label.y, label.z);
        port->DrawString(text);
    }
    glPopAttrib();
}

// Only mode 6 without a rectangle gets the ruler's own names; the base class handles the rest.
void CsgAngleRuler::RenderPickNames(int pickMode, bool rectangle) {
    if (pickMode != 6 || rectangle) {
        CsgRuler::RenderPickNames(pickMode, rectangle);
        return;
    }
    // The three points the user moves; the second apex vertex is not one.
    const int points[3] = {kApex, kFirstArmEnd, kSecondArmEnd};
    for (int name = 0; name < 3; ++name) {
        const CqvVertex* v = GetVertex(points[name]);
        if (v == nullptr)
            continue;
        // The name is the index into the array, not the vertex number, so vertex 3 is drawn as
        // name 2. It is loaded outside glBegin and glEnd, where glLoadName is not allowed.
        glLoadName(static_cast<unsigned>(name));
        glBegin(GL_POINTS);
        glVertex3d(v->x, v->y, v->z);
        glEnd();
    }
}

// Undoes that numbering for mode 6: 2 becomes 3, while 0 and 1 already match their vertices.
int CsgAngleRuler::TurnPickName(int name, int pickMode) const {
    return pickMode == 6 && name == kSecondArmEndPickName ? kSecondArmEnd : name;
}
