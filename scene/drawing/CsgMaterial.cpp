/*
 * Keeps a material's users and face groups, and caches the last drawing state it sent to OpenGL.
 * Apply methods send a value unconditionally and remember it; Refresh methods compare the wanted
 * value with the remembered one and call the matching Apply only on a difference. The comparison
 * never asks OpenGL itself, so after state was popped or changed elsewhere, a pass has to start
 * with Apply, not Refresh.
 */
#include "scene/drawing/CsgMaterial.h"

#include <GL/gl.h>

#include "scene/graph/CsgDrawContext.h"

namespace {

// The size a material asks for, 0 standing for the global one.
float Wanted(float size, float global) {
    return size == 0.0f ? global : size;
}

// The kept changed flag, cleared.
bool Take(bool& flag) {
    const bool kept = flag;
    flag = false;
    return kept;
}

} // namespace

CsgMaterial::CsgMaterial() {
    SetName("Material");
    ClearUsers();
}

CsgMaterial::~CsgMaterial() = default;

// Adding a user activates the material whatever its default; only ClearUsers goes back to the
// default.
void CsgMaterial::AddUser(CqvEntity* entity) {
    m_users.Add(entity);
    m_active = true;
}

bool CsgMaterial::HasUser(const CqvEntity* entity) const {
    for (int i = 0; i < m_users.GetCount(); ++i)
        if (m_users[i] == entity)
            return true;
    return false;
}

void CsgMaterial::ClearUsers() {
    m_users.Clear();
    m_users.First();
    m_active = m_defaultActive;
}

void CsgMaterial::RemoveFaceGroup(int id) {
    for (int i = 0; i < m_faceGroups.GetCount(); ++i) {
        if (m_faceGroups[i] == id) {
            // The range is half open, so this erases one entry; returning at once also avoids
            // going on with shifted indexes.
            m_faceGroups.Erase(i, i + 1);
            return;
        }
    }
}

// Mode 1 is flat and mode 2 smooth; any other mode is remembered but leaves OpenGL's shade model
// as it was.
void CsgMaterial::ApplyShadeModel(CsgDrawContext& context) {
    m_shadeModelChanged = true;
    m_shadeModelState = context.GetDrawingMode();
    if (m_shadeModelState == 1)
        glShadeModel(GL_FLAT);
    else if (m_shadeModelState == 2)
        glShadeModel(GL_SMOOTH);
}

void CsgMaterial::ApplyBlending(CsgDrawContext& context) {
    m_blendingChanged = true;
    m_blendingState = context.IsAlphaActive();
    if (m_blendingState) {
        // The blend function is set only when blending goes on, as it has no effect while blending
        // is off.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void CsgMaterial::ApplyPointSize(CsgDrawContext&, float size) {
    m_pointSizeChanged = true;
    // The resolved size is stored, not the 0 that may have been asked for, so that a later change
    // of the global size is noticed by the refresh.
    m_pointSize = Wanted(size, CsgDrawContext::GetPointSize());
    glPointSize(m_pointSize);
}

void CsgMaterial::ApplyLineWidth(CsgDrawContext&, float width) {
    m_lineWidthChanged = true;
    m_lineWidth = Wanted(width, CsgDrawContext::GetLineWidth());
    glLineWidth(m_lineWidth);
}

void CsgMaterial::ApplyDepthTest(CsgDrawContext& context) {
    m_depthTestChanged = true;
    m_depthTestState = context.GetDrawingMode();
    // Mode 0 draws without depth test, every other mode with it.
    if (m_depthTestState != 0)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

// After an Apply in mode 1, a refresh still in mode 1 makes no OpenGL call and returns true for
// that Apply; a further one returns false. The Apply is called virtually, so an override is used
// here too.
bool CsgMaterial::RefreshShadeModel(CsgDrawContext& context) {
    const bool kept = Take(m_shadeModelChanged);
    if (context.GetDrawingMode() == m_shadeModelState)
        return kept;
    ApplyShadeModel(context);
    return true;
}

bool CsgMaterial::RefreshBlending(CsgDrawContext& context) {
    const bool kept = Take(m_blendingChanged);
    if (context.IsAlphaActive() == m_blendingState)
        return kept;
    ApplyBlending(context);
    return true;
}

bool CsgMaterial::RefreshPointSize(CsgDrawContext& context, float size) {
    const bool kept = Take(m_pointSizeChanged);
    const float wanted = Wanted(size, CsgDrawContext::GetPointSize());
    if (wanted == m_pointSize)
        return kept;
    // The size is already resolved, so passing through Wanted again leaves it unchanged. With size
    // 0, a global size of 5 and 3 stored, 5 is applied.
    ApplyPointSize(context, wanted);
    return true;
}

bool CsgMaterial::RefreshLineWidth(CsgDrawContext& context, float width) {
    const bool kept = Take(m_lineWidthChanged);
    const float wanted = Wanted(width, CsgDrawContext::GetLineWidth());
    // The stored width starts at -1, which no valid line width equals, so a first refresh without
    // an earlier Apply still sends the width.
    if (wanted == m_lineWidth)
        return kept;
    ApplyLineWidth(context, wanted);
    return true;
}

bool CsgMaterial::RefreshDepthTest(CsgDrawContext& context) {
    const bool kept = Take(m_depthTestChanged);
    if (context.GetDrawingMode() == m_depthTestState)
        return kept;
    ApplyDepthTest(context);
    return true;
}
