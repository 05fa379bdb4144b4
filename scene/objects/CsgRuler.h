// Base of the measuring rulers: a small mesh whose vertices are the measured
// points and whose edges the measured segments, with a transform kept
// centred on the ruler so that manipulators turn it about a natural pivot.
// The ruler's two points are vertices of its own mesh, kept by index so
// that a copy or restore of the mesh cannot leave them dangling.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "scene/objects/CsgMesh.h"

class CsgDrawContext;
class CsgMaterial;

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

    // The label text of a measure: fixed point with the given decimals (held
    // to 0 to 5), no unit.
    static CqvString FormatMeasure(double value, int decimals);
    // The measure as the label shows it, in the context's units and decimals.
    virtual CqvString GetLabelText() const { return CqvString(); }

    // Rulers draw and pick only while the rulers are shown; the base ruler
    // draws nothing and is never picked.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    bool SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                      CqvCollection<int>& indices) override;

    // A translucent rounded box facing the camera behind a label written at
    // the ruler-frame point; one font height high (in pixels, measured at
    // the world point) and as wide as the text.
    void DrawLabelBackground(CsgDrawContext& context, const Vect& world, const Vect& local,
                             const CqvString& text) const;

protected:
    // The selection rendering of a pick: the names of the mode, drawn under
    // the pick square of a point or the pick region of a rectangle; the hit
    // count, or -1 when nothing could be rendered.
    int RenderPick(CsgDrawContext& context, const CqvPoint* point, const CqvRect* rect, int pickMode,
                   bool rectangle);
    // What each mode renders: 0 vertices then edges, 5 edges, 6 vertices.
    virtual void RenderPickNames(int pickMode, bool rectangle);
    void RenderVertexNames();
    void RenderEdgeNames();
    // The nearest hit's name read as the mode says: an edge gives the point
    // of its line nearest the pick ray, a vertex its world position (mode 0
    // reads a name that names no edge as a vertex).
    bool ReadPick(const CqvPoint& point, CsgDrawContext& context, int hits, Vect& hit, int pickMode,
                  int& component);
    virtual int TurnPickName(int name, int) const { return name; }
    Vect EdgeHitPoint(CsgDrawContext& context, const CqvPoint& point, int edge);
    Vect VertexWorld(int index) const { return LocalToWorld(GetPoint(index)); }
    // The drawing state every ruler starts from: colour, enables, lines and
    // points saved; lighting off; the ruler colour and point size set.
    static void BeginRulerState();
    static void SetRulerColour(unsigned char alpha = 255);
    double ScaleX() const;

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
