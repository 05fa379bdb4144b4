/*
 * Gives points and lines one unlit, depth-tested colour: Begin pushes the attribute groups, Apply
 * sends sizes and colour, and End pops the groups again.
 */
#include "scene/drawing/CsgFaceNormalsMaterial.h"

#include <GL/gl.h>

#include "scene/graph/PackedColor.h"

CsgFaceNormalsMaterial::CsgFaceNormalsMaterial() {
    SetName("Face Normals Material");
    UnpackColor(PackColor(0, 200, 0), m_color);
}

CsgFaceNormalsMaterial::~CsgFaceNormalsMaterial() = default;

void CsgFaceNormalsMaterial::Begin(CsgDrawContext&) {
    // GL_LINE_BIT covers the width that Apply sets and GL_CURRENT_BIT its colour, so neither
    // outlasts End.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT |
                 GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void CsgFaceNormalsMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgFaceNormalsMaterial::Apply(CsgDrawContext&) {
    glPointSize(m_pointSize);
    glLineWidth(m_lineWidth);
    // Blue is stored first, so index 2 is the red that glColor3ub takes first.
    glColor3ub(m_color[2], m_color[1], m_color[0]);
}

void CsgFaceNormalsMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgFaceNormalsMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
