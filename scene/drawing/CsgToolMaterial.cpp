/*
 * Draws in one flat, unlit and untextured colour with blending between Begin and End, then puts
 * the previous GL state back.
 */
#include "scene/drawing/CsgToolMaterial.h"

#include <GL/gl.h>

#include "scene/graph/PackedColor.h"

CsgToolMaterial::CsgToolMaterial() {
    SetName("Tool Material");
    UnpackColor(PackColor(0, 0, 255), m_color);
}

CsgToolMaterial::~CsgToolMaterial() = default;

void CsgToolMaterial::Begin(CsgDrawContext&) {
    // Each Begin needs its End, or the attribute stack keeps growing.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void CsgToolMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgToolMaterial::Apply(CsgDrawContext&) {
    // The bytes are held blue first, while glColor3ub takes red first.
    glColor3ub(m_color[2], m_color[1], m_color[0]);
}

void CsgToolMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgToolMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
