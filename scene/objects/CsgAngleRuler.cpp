/*
 * Keeps an angle as two mesh segments and moves the ruler's frame to the apex whenever a point is
 * set. Construction and the setters all end in UpdatePivot, which changes the local coordinates
 * but is meant to leave the world positions alone; the angle is measured from those.
 */
#include "scene/objects/CsgAngleRuler.h"

#include "foundation/text/CqvMessageServer.h"

#include <algorithm>
#include <cmath>

CsgAngleRuler::CsgAngleRuler() {
    Build(Vect(-1.0, 0.0, 0.0), Vect(1.0, 0.0, 0.0), Vect(2.0, 2.0, 0.0));
}

CsgAngleRuler::CsgAngleRuler(const Vect& apex, const Vect& firstArmEnd, const Vect& secondArmEnd) {
    Build(apex, firstArmEnd, secondArmEnd);
}

CsgAngleRuler::CsgAngleRuler(const CsgAngleRuler& other) : CsgRuler() {
    // Copied before Build, because UpdatePivot there reads the points through this transform.
    GetTransformParams() = other.GetTransformParams();
    Build(other.GetApex(), other.GetFirstArmEnd(), other.GetSecondArmEnd());
}

void CsgAngleRuler::Build(const Vect& apex, const Vect& firstArmEnd, const Vect& secondArmEnd) {
    AddSegment(apex, firstArmEnd);
    AddSegment(apex, secondArmEnd);
    m_firstPoint = kApex;
    m_secondPoint = kSecondApex;
    CqvString name = "Ruler Angle";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    UpdatePivot();
}

// The world positions are taken before the translation changes, as they could not be recovered
// afterwards. Under an identity transform, apex (-1, 0, 0) and first arm end (1, 0, 0) become
// translation (-1, 0, 0) with local points (0, 0, 0) and (2, 0, 0).
void CsgAngleRuler::UpdatePivot() {
    const Vect apex = LocalToWorld(GetApex());
    const Vect first = LocalToWorld(GetFirstArmEnd());
    const Vect second = LocalToWorld(GetSecondArmEnd());
    CsgTransformParams& t = GetTransformParams();
    t.SetTranslation(apex);
    SetPoint(kApex, WorldToLocal(apex));
    SetPoint(kSecondApex, WorldToLocal(apex));
    SetPoint(kFirstArmEnd, WorldToLocal(first));
    SetPoint(kSecondArmEnd, WorldToLocal(second));
    t.SetRotationPivot(Vect());
    t.SetScalingPivot(Vect());
}

// Both apex vertices move together, or the arms would come apart. The frame shifts with them, so
// points passed to later setters must be in the new frame.
void CsgAngleRuler::SetApex(const Vect& p) {
    SetPoint(kApex, p);
    SetPoint(kSecondApex, p);
    UpdatePivot();
}

void CsgAngleRuler::SetFirstArmEnd(const Vect& p) {
    SetPoint(kFirstArmEnd, p);
    UpdatePivot();
}

void CsgAngleRuler::SetSecondArmEnd(const Vect& p) {
    SetPoint(kSecondArmEnd, p);
    UpdatePivot();
}

double CsgAngleRuler::GetAngle() const {
    const Vect apex = LocalToWorld(GetApex());
    const Vect u = LocalToWorld(GetFirstArmEnd()) - apex;
    const Vect w = LocalToWorld(GetSecondArmEnd()) - apex;
    const double lu = std::sqrt(u.Dot(u));
    const double lw = std::sqrt(w.Dot(w));
    // Written as negations so that a NaN length also gives 0.
    if (!(lu > 0.0) || !(lw > 0.0))
        return 0.0;
    // Rounding can push the cosine of collinear arms just past 1.
    return std::acos(std::clamp(u.Dot(w) / (lu * lw), -1.0, 1.0));
}

// A right angle, pi / 2, gives 90 for code 8 and 100 for code 9.
double CsgAngleRuler::ConvertAngle(double angle, int unitCode) {
    if (unitCode == 8)
        return angle * 57.29577951308232;
    if (unitCode == 9)
        return angle * 63.66197723675813;
    return angle;
}
