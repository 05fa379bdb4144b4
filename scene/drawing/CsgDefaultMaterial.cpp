/*
 * Draws lit, untextured surfaces in the drawing context's default colour: Begin saves OpenGL state
 * and applies the starting settings, Apply refreshes them while the material is in use, and End
 * restores the saved groups.
 */
#include "scene/drawing/CsgDefaultMaterial.h"

#include <GL/gl.h>

#include <algorithm>

#include "scene/graph/CsgDrawContext.h"

CsgDefaultMaterial::CsgDefaultMaterial() {
    SetName("Default Material");
    SetDefaultActive(true);
    ClearUsers();
}

CsgDefaultMaterial::~CsgDefaultMaterial() = default;

void CsgDefaultMaterial::Begin(CsgDrawContext& context) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    ApplyLineWidth(context, 0.0f);
    ApplyPointSize(context, 0.0f);
    ApplyShadeModel(context);
    // Leaves the blending flag set, so that the first Apply sets the colour.
    ApplyBlending(context);
}

void CsgDefaultMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgDefaultMaterial::Apply(CsgDrawContext& context) {
    RefreshLineWidth(context, 0.0f);
    RefreshPointSize(context, 0.0f);
    RefreshShadeModel(context);
    // The colour call depends on the alpha setting, so it is repeated only when the blending
    // refresh reports true.
    if (!RefreshBlending(context))
        return;
    unsigned char bgr[3];
    CsgDrawContext::GetDefaultColor(bgr);
    // The level is clamped before it becomes a byte: 300 gives 255, where a bare cast would give
    // 44.
    if (context.IsAlphaActive())
        glColor4ub(bgr[2], bgr[1], bgr[0], static_cast<GLubyte>(std::clamp(context.GetAlphaLevel(), 0, 255)));
    else
        glColor3ub(bgr[2], bgr[1], bgr[0]);
}
