#include "scene/CsgSelectionMaterial.h"

CsgSelectionMaterial::CsgSelectionMaterial() {
    SetName("Selection Material");
    SetDrawsUsers(false);
    SetDefaultActive(true);
    ClearUsers();
}

CsgSelectionMaterial::~CsgSelectionMaterial() = default;

// The OpenGL state is set by the drawing layer.
void CsgSelectionMaterial::Begin(CsgDrawContext&) {}
void CsgSelectionMaterial::End(CsgDrawContext&) {}
void CsgSelectionMaterial::Apply(CsgDrawContext&) {}
