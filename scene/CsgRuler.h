// Base of the measuring rulers: a small mesh whose vertices are the measured
// points and whose edges the measured segments, with a transform kept
// centred on the ruler so that manipulators turn it about a natural pivot.
// The ruler's two points are vertices of its own mesh, kept by index so
// that a copy or restore of the mesh cannot leave them dangling.
#pragma once

#include "scene/CsgMesh.h"

class CsgRuler : public CsgMesh {
public:
    CsgRuler() = default;
    CsgRuler(const CsgRuler&) = delete;
    CsgRuler& operator=(const CsgRuler&) = delete;

    // Rulers are copied by the kinds that allow it.
    CqvEntity* Clone() const override { return nullptr; }
    // The target's mesh becomes a copy of the ruler's.
    virtual void CopyGeometryTo(CsgMesh& target) const;
    // 0 here, 1 distance, 2 angle.
    virtual int GetRulerKind() const { return 0; }
    // Re-centres the transform on the ruler, keeping the points in place.
    virtual void UpdatePivot() {}

    // Ruler frame; the origin when the vertex is missing.
    Vect GetStartPoint() const { return GetPoint(m_firstPoint); }
    Vect GetEndPoint() const { return GetPoint(m_secondPoint); }
    void SetStartX(double value);
    void SetStartY(double value);
    void SetStartZ(double value);
    void SetEndX(double value);
    void SetEndY(double value);
    void SetEndZ(double value);

    // The label text of a measure: fixed point with the given decimals (none
    // below 0), no unit.
    static CqvString FormatMeasure(double value, int decimals);

protected:
    // Vertex position by index, in the ruler frame; the origin when missing.
    Vect GetPoint(int index) const;
    // Moves one vertex; false when it is missing.
    bool SetPoint(int index, const Vect& p);
    // A new edge between two new vertices, appended to the mesh.
    void AddSegment(const Vect& a, const Vect& b);
    void SetCoordinate(int index, int axis, double value);

    int m_firstPoint = 0;
    int m_secondPoint = 1;
};
