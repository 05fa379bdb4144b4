// Face drawer whose vertices carry a texture coordinate and the vertex's
// smooth normal on the face (not crossing sharp edges).
#pragma once

#include "scene/CglFaceDrawer.h"

class CglSmoothDrawer : public CglFaceDrawer {
public:
    // Where AddVertex puts the normal and the texture coordinate in a
    // tesselator vertex's data.
    static constexpr int kNormal = 0;
    static constexpr int kTexture = 3;

protected:
    unsigned GetFormat() const override { return kFormatT2F_N3F_V3F; }
    void AddVertex(CqvFace* face, CqvHalfEdge* halfEdge) override;
    void EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity) override;
};
