#include "scene/CsgWireframeMaterial.h"

CsgWireframeMaterial::CsgWireframeMaterial() {
    SetName("Wireframe Material");
    SetDrawsUsers(false);
    SetDefaultActive(true);
    ClearUsers();
}

CsgWireframeMaterial::~CsgWireframeMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgWireframeMaterial::Begin(CsgDrawContext&) {}
void CsgWireframeMaterial::End(CsgDrawContext&) {}
void CsgWireframeMaterial::Apply(CsgDrawContext&) {}
