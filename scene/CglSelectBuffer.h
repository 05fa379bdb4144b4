// Face drawer for selection picking: stores nothing, but sends every face
// at once under a name equal to its position in the mesh's face list. A
// remaining convex polygon goes whole, in immediate mode and double
// precision, inside a selection pass the caller has set up.
#pragma once

#include "scene/CglFaceDrawer.h"

class CglSelectBuffer : public CglFaceDrawer {
public:
    // Ignores the filter and never becomes valid; answers false.
    bool Build(CqvTopoMesh& mesh, CglSubDrawer* filter) override;

protected:
    void AddTriangle(int a, int b, int c) override;
    bool TesselateRest(const int* indices, int count) override;

    virtual void PushName(int name);
    virtual void PopName();
    // Tesselator vertex indices of one triangle, or of a polygon in order.
    virtual void SendTriangle(int a, int b, int c);
    virtual void SendPolygon(const int* indices, int count);
};
