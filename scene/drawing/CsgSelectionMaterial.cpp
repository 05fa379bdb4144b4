/*
 * Draws the selection as an unlit, translucent overlay in the context's selection colour. Begin
 * sends widths, point size and depth test unconditionally, and Apply then resends only what has
 * changed since, plus the colour.
 */
#include "scene/drawing/CsgSelectionMaterial.h"

#include <GL/gl.h>

#include "scene/graph/CsgDrawContext.h"

CsgSelectionMaterial::CsgSelectionMaterial() {
    SetName("Selection Material");
    // The pass goes over all visible objects, so the material must be active without users;
    // ClearUsers comes last to take over the new default.
    SetDrawsUsers(false);
    SetDefaultActive(true);
    ClearUsers();
}

CsgSelectionMaterial::~CsgSelectionMaterial() = default;

void CsgSelectionMaterial::Begin(CsgDrawContext& context) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    ApplyLineWidth(context, CsgDrawContext::GetThickLineWidth());
    ApplyPointSize(context, CsgDrawContext::GetSelectedPointSize());
    ApplyDepthTest(context);
}

void CsgSelectionMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgSelectionMaterial::Apply(CsgDrawContext& context) {
    RefreshLineWidth(context, CsgDrawContext::GetThickLineWidth());
    RefreshPointSize(context, CsgDrawContext::GetSelectedPointSize());
    RefreshDepthTest(context);
    unsigned char bgr[3];
    CsgDrawContext::GetSelectionColor(bgr);
    // Alpha 100 of 255 is about 39 percent, so the object's own colours show through the
    // highlight.
    glColor4ub(bgr[2], bgr[1], bgr[0], 100);
}
