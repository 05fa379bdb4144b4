/*
 * Prepares a pass that fills the depth buffer without touching the colours, and restores the GL
 * state at its end.
 */
#include "scene/drawing/CsgWireframeMaterial.h"

#include <GL/gl.h>

#include "scene/graph/CsgDrawContext.h"

CsgWireframeMaterial::CsgWireframeMaterial() {
    SetName("Wireframe Material");
    SetDrawsUsers(false);
    SetDefaultActive(true);
    ClearUsers();
}

CsgWireframeMaterial::~CsgWireframeMaterial() = default;

void CsgWireframeMaterial::Begin(CsgDrawContext& context) {
    // The colour mask is saved by GL_COLOR_BUFFER_BIT and face culling by GL_ENABLE_BIT, so the
    // pop in End brings both back.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    ApplyLineWidth(context, 0.0f);
    ApplyPointSize(context, 0.0f);
    // Depth only: the edges drawn afterwards hide behind the faces.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Faces seen from behind must write depth too, or they would not hide the edges beyond them.
    glDisable(GL_CULL_FACE);
}

void CsgWireframeMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgWireframeMaterial::Apply(CsgDrawContext& context) {
    RefreshLineWidth(context, 0.0f);
    RefreshPointSize(context, 0.0f);
    unsigned char bgr[3];
    CsgDrawContext::GetWireframeColor(bgr);
    glColor3ub(bgr[2], bgr[1], bgr[0]);
}
