// Base of the vertex-array drawers: turns the faces or edges of a mesh into
// one array that a redraw hands over whole, until the owner resets it.
#pragma once

class CglSubDrawer;
class CqvEdge;
class CqvFace;
class CqvTopoMesh;

class CglDrawer {
public:
    CglDrawer() = default;
    CglDrawer(const CglDrawer&) = delete;
    CglDrawer& operator=(const CglDrawer&) = delete;
    virtual ~CglDrawer() = default;

    // Appends the elements the filter (null: every one) accepts; does not
    // reset first.
    virtual bool Build(CqvTopoMesh& mesh, CglSubDrawer* filter) = 0;
    // False when nothing was built.
    virtual bool Draw() = 0;
    // One face for the face drawers, one edge for the line drawer; the
    // other kind is refused with false.
    virtual bool Add(CqvFace* face) = 0;
    virtual bool Add(CqvEdge* edge) = 0;
    virtual void Reset() { m_valid = false; }
    virtual bool IsValid() const { return m_valid; }
    virtual void SetValid() { m_valid = true; }

private:
    bool m_valid = false;
};
