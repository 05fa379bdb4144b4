// Face drawer for selection picking: stores nothing, but sends every face
// at once under a name equal to its position in the mesh's face list. A
// remaining convex polygon goes whole, in immediate mode and double
// precision, inside a selection pass the caller has set up.
#pragma once

#include "scene/drawing/CglFaceDrawer.h"
#include "scene/drawing/CglPickVolume.h"

#include <optional>

class CglSelectBuffer : public CglFaceDrawer {
public:
    // Ignores the filter and never becomes valid; answers false.
    bool Build(CqvTopoMesh& mesh, CglSubDrawer* filter) override;
    // Builds after this leave out, names and all, the faces wholly beyond
    // one plane of the volume: they could give no hit. Without one, every
    // face goes.
    void SetPickVolume(const std::optional<CglPickVolume>& volume) { m_volume = volume; }

protected:
    void AddTriangle(int a, int b, int c) override;
    bool TesselateRest(const int* indices, int count) override;

    virtual void PushName(int name);
    virtual void PopName();
    // Tesselator vertex indices of one triangle, or of a polygon in order.
    virtual void SendTriangle(int a, int b, int c);
    virtual void SendPolygon(const int* indices, int count);

private:
    bool MayMeetVolume(const CqvFace* face) const;

    std::optional<CglPickVolume> m_volume;
};
