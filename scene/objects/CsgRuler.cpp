/*
 * Reads and moves a ruler's points by their index in its own mesh, appends segments and turns a
 * measure into text. The setters for single coordinates share one path: read the point, replace
 * one axis, write it back, then let the ruler re-centre its transform.
 */
#include "scene/objects/CsgRuler.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"

#include <algorithm>
#include <cstdio>
#include <vector>

void CsgRuler::CopyGeometryTo(CsgMesh& target) const {
    if (&target == this)
        return;
    // Copying only reads the source; it takes it non-const because reading
    // may close holes in its lists.
    target.GetTopoMesh().Copy(const_cast<CqvTopoMesh&>(GetTopoMesh()));
    target.SetGeometryChanged();
}

CsgTransformed::Vect CsgRuler::GetPoint(int index) const {
    const CqvVertex* v = const_cast<CsgRuler*>(this)->GetVertex(index);
    return v != nullptr ? Vect(v->x, v->y, v->z) : Vect();
}

bool CsgRuler::SetPoint(int index, const Vect& p) {
    CqvVertex* v = GetVertex(index);
    if (v == nullptr)
        return false;
    v->x = p.x;
    v->y = p.y;
    v->z = p.z;
    SetGeometryChanged();
    return true;
}

void CsgRuler::AddSegment(const Vect& a, const Vect& b) {
    CqvTopoMeshAPI api(&GetTopoMesh());
    // Both ends are new vertices even where a segment starts at the end of another, so segments do
    // not share points.
    api.AddEdge(new CqvVertex(a.x, a.y, a.z), new CqvVertex(b.x, b.y, b.z));
}

void CsgRuler::SetCoordinate(int index, int axis, double value) {
    // For a missing vertex this yields the origin, but SetPoint then returns false, so neither the
    // mesh nor the pivot changes.
    Vect p = GetPoint(index);
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
    if (SetPoint(index, p))
        UpdatePivot();
}

void CsgRuler::SetStartX(double value) {
    SetCoordinate(m_firstPoint, 0, value);
}

void CsgRuler::SetStartY(double value) {
    SetCoordinate(m_firstPoint, 1, value);
}

void CsgRuler::SetStartZ(double value) {
    SetCoordinate(m_firstPoint, 2, value);
}

void CsgRuler::SetEndX(double value) {
    SetCoordinate(m_secondPoint, 0, value);
}

void CsgRuler::SetEndY(double value) {
    SetCoordinate(m_secondPoint, 1, value);
}

void CsgRuler::SetEndZ(double value) {
    SetCoordinate(m_secondPoint, 2, value);
}

CqvString CsgRuler::FormatMeasure(double value, int decimals) {
    // The decimals come from the preferences: given as a number, never
    // spliced into a format.
    const int precision = std::clamp(decimals, 0, 5);
    // The first call only measures and the second writes. The size leaves out the terminator:
    // 3.14159 with 2 decimals gives "3.14", size 4, in a buffer of 5.
    const int size = std::snprintf(nullptr, 0, "%.*f", precision, value);
    if (size < 0)
        return CqvString();
    std::vector<char> text(static_cast<std::size_t>(size) + 1);
    std::snprintf(text.data(), text.size(), "%.*f", precision, value);
    return CqvString(text.data());
}
