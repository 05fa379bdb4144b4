// Takes the faces of one material: those carrying one of its face groups,
// or, for a material that lists none, its own serial number.
#pragma once

#include "scene/drawing/CglSubDrawer.h"

class CsgMaterial;

class CglMaterialSubDrawer : public CglSubDrawer {
public:
    using CglSubDrawer::Accept;
    bool Accept(CqvFace* face) override;

    void SetMaterial(CsgMaterial* material) { m_material = material; }
    CsgMaterial* GetMaterial() const { return m_material; }

private:
    CsgMaterial* m_material = nullptr;
};
