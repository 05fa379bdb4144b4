/*
 * Keeps a two-point ruler and measures it in world space. The constructors go through Build, which
 * adds the segment and then lets UpdatePivot move the transform to the midpoint without moving the
 * points in the world. Lengths and axis distances all derive from Delta.
 */
#include "scene/objects/CsgDistanceRuler.h"

#include "foundation/text/CqvMessageServer.h"

#include <cmath>

CsgDistanceRuler::CsgDistanceRuler() {
    Build(Vect(-1.0, 0.0, 0.0), Vect(1.0, 0.0, 0.0));
}

CsgDistanceRuler::CsgDistanceRuler(const Vect& start, const Vect& end) {
    Build(start, end);
}

CsgDistanceRuler::CsgDistanceRuler(const CsgDistanceRuler& other) : CsgRuler() {
    // The transform has to be in place before Build, whose UpdatePivot converts the points through
    // it.
    GetTransformParams() = other.GetTransformParams();
    Build(other.GetStartPoint(), other.GetEndPoint());
}

void CsgDistanceRuler::Build(const Vect& start, const Vect& end) {
    AddSegment(start, end);
    // The indices of the two vertices of the segment just added, start first.
    m_firstPoint = 0;
    m_secondPoint = 1;
    CqvString name = "Ruler";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    UpdatePivot();
}

CqvEntity* CsgDistanceRuler::Clone() const {
    auto* copy = new CsgDistanceRuler();
    copy->GetTransformParams() = GetTransformParams();
    // Overwrites the default ruler's two vertices instead of adding a second segment.
    copy->SetPoint(copy->m_firstPoint, GetStartPoint());
    copy->SetPoint(copy->m_secondPoint, GetEndPoint());
    return copy;
}

void CsgDistanceRuler::UpdatePivot() {
    // Both world positions are taken before the translation changes, then converted back through
    // the new one. With an otherwise identity transform, points at x = 0 and x = 4 give a
    // translation of 2 and local points at -2 and 2.
    const Vect a = LocalToWorld(GetStartPoint());
    const Vect b = LocalToWorld(GetEndPoint());
    CsgTransformParams& t = GetTransformParams();
    t.SetTranslation((a + b) * 0.5);
    SetPoint(m_firstPoint, WorldToLocal(a));
    SetPoint(m_secondPoint, WorldToLocal(b));
    t.SetRotationPivot(Vect());
    t.SetScalingPivot(Vect());
}

void CsgDistanceRuler::SetPoints(const Vect& start, const Vect& end) {
    SetPoint(m_firstPoint, start);
    SetPoint(m_secondPoint, end);
    UpdatePivot();
}

CsgTransformed::Vect CsgDistanceRuler::Delta() const {
    return LocalToWorld(GetEndPoint()) - LocalToWorld(GetStartPoint());
}

double CsgDistanceRuler::GetLength() const {
    const Vect d = Delta();
    return std::sqrt(d.Dot(d));
}

double CsgDistanceRuler::GetDeltaX() const {
    return std::fabs(Delta().x);
}

double CsgDistanceRuler::GetDeltaY() const {
    return std::fabs(Delta().y);
}

double CsgDistanceRuler::GetDeltaZ() const {
    return std::fabs(Delta().z);
}

double CsgDistanceRuler::ConvertLength(double length, int unitCode) {
    switch (unitCode) {
    case 0:
        return length * 1000.0;
    case 1:
        return length * 100.0;
    case 3:
        return length * 0.001;
    case 4:
        return length * 39.3701;
    case 5:
        return length * 3.28084;
    case 6:
        return length * 0.0006213727366498068;
    default:
        return length;
    }
}
