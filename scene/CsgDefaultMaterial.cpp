#include "scene/CsgDefaultMaterial.h"

CsgDefaultMaterial::CsgDefaultMaterial() {
    SetName("Default Material");
    SetDefaultActive(true);
    ClearUsers();
}

CsgDefaultMaterial::~CsgDefaultMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgDefaultMaterial::Begin(CsgDrawContext&) {}
void CsgDefaultMaterial::End(CsgDrawContext&) {}
void CsgDefaultMaterial::Apply(CsgDrawContext&) {}
