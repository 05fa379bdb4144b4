// A ruler over an angle: two arms that meet at an apex. Its mesh holds the
// apex (0), the first arm end (1), a second apex vertex (2, always at the
// apex) and the second arm end (3), with one edge per arm; the transform
// sits at the apex.
#pragma once

#include "scene/objects/CsgRuler.h"

class CsgAngleRuler : public CsgRuler {
public:
    static constexpr std::int32_t kNameMessage = 15000011;

    // Apex (-1, 0, 0), arm ends (1, 0, 0) and (2, 2, 0).
    CsgAngleRuler();
    CsgAngleRuler(const Vect& apex, const Vect& firstArmEnd, const Vect& secondArmEnd);
    // The points and the transform of the other ruler.
    CsgAngleRuler(const CsgAngleRuler& other);

    int GetRulerKind() const override { return 2; }
    void UpdatePivot() override;

    // Ruler frame.
    Vect GetApex() const { return GetPoint(kApex); }
    Vect GetFirstArmEnd() const { return GetPoint(kFirstArmEnd); }
    Vect GetSecondArmEnd() const { return GetPoint(kSecondArmEnd); }
    void SetApex(const Vect& p);
    void SetFirstArmEnd(const Vect& p);
    void SetSecondArmEnd(const Vect& p);

    // Radians, 0 to pi, from the world positions; 0 while an arm has no
    // length.
    double GetAngle() const;

    // An angle in radians in the display unit of the code: 8 degrees, 9
    // grads, 7 (and any unknown code) radians.
    static double ConvertAngle(double angle, int unitCode);
    CqvString GetLabelText() const override;

    // The arms, a translucent fan between them near the apex and the label
    // inside the angle; nothing more with the selection material.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;

    // Pick names 0 apex, 1 first arm end, 2 second arm end (read as 3).
    static constexpr int kSecondArmEndPickName = 2;

    static constexpr int kApex = 0;
    static constexpr int kFirstArmEnd = 1;
    static constexpr int kSecondApex = 2;
    static constexpr int kSecondArmEnd = 3;

protected:
    void RenderPickNames(int pickMode, bool rectangle) override;
    int TurnPickName(int name, int pickMode) const override;

private:
    void Build(const Vect& apex, const Vect& firstArmEnd, const Vect& secondArmEnd);
};
