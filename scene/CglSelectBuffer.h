// Face drawer for selection picking: stores nothing, but sends every face
// at once under a name equal to its position in the mesh's face list. A
// remaining convex polygon goes whole. The names and the primitives reach
// the drawing layer through the protected hooks.
#pragma once

#include "scene/CglFaceDrawer.h"

class CglSelectBuffer : public CglFaceDrawer {
public:
    // Ignores the filter and never becomes valid; answers false.
    bool Build(CqvTopoMesh& mesh, CglSubDrawer* filter) override;

protected:
    void AddTriangle(int a, int b, int c) override;
    bool TesselateRest(const int* indices, int count) override;

    virtual void PushName(int) {}
    virtual void PopName() {}
    // Tesselator vertex indices of one triangle, or of a polygon in order.
    virtual void SendTriangle(int, int, int) {}
    virtual void SendPolygon(const int*, int) {}
};
