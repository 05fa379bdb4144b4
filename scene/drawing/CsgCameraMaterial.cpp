/*
 * Sets up unlit, depth-tested drawing in one flat colour: Begin saves the attribute groups and
 * switches the modes, Apply sends line width and colour, and End pops what Begin pushed.
 */
#include "scene/drawing/CsgCameraMaterial.h"

#include <GL/gl.h>

#include "scene/graph/PackedColor.h"

CsgCameraMaterial::CsgCameraMaterial() {
    SetName("Camera Material");
    UnpackColor(PackColor(255, 0, 0), m_color);
}

CsgCameraMaterial::~CsgCameraMaterial() = default;

void CsgCameraMaterial::Begin(CsgDrawContext&) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void CsgCameraMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgCameraMaterial::Apply(CsgDrawContext&) {
    glLineWidth(m_lineWidth);
    // The bytes are kept blue, green, red, so they are read backwards for OpenGL's red-first
    // order.
    glColor3ub(m_color[2], m_color[1], m_color[0]);
}

void CsgCameraMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgCameraMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
