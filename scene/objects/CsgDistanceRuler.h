// A ruler between two points: its mesh holds the start and the end vertex
// and one edge between them; its transform sits at their midpoint.
#pragma once

#include "scene/objects/CsgRuler.h"

class CsgDistanceRuler : public CsgRuler {
public:
    static constexpr std::int32_t kNameMessage = 15000009;

    // From (-1, 0, 0) to (1, 0, 0).
    CsgDistanceRuler();
    CsgDistanceRuler(const Vect& start, const Vect& end);
    // The points and the transform of the other ruler.
    CsgDistanceRuler(const CsgDistanceRuler& other);

    // A new ruler with this one's transform and points, the default name and
    // no parent.
    CqvEntity* Clone() const override;
    int GetRulerKind() const override { return 1; }
    void UpdatePivot() override;

    // Ruler frame.
    void SetPoints(const Vect& start, const Vect& end);

    // From the world positions of the two points.
    double GetLength() const;
    double GetDeltaX() const;
    double GetDeltaY() const;
    double GetDeltaZ() const;

    // A world length in metres in the display unit of the code: 0 mm, 1 cm,
    // 2 (and any unknown code) m, 3 km, 4 inches, 5 feet, 6 miles.
    static double ConvertLength(double length, int unitCode);
    // In the context's distance unit.
    static double ConvertLength(double length, const CsgDrawContext& context);
    CqvString GetLabelText() const override;

    // The measuring line with arrow heads and the label ten pixels beside
    // it; with the selection material only the label, in the selection pass.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;

private:
    void Build(const Vect& start, const Vect& end);
    Vect Delta() const;
};
