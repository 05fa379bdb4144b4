/*
 * Draws guiding lines unlit, untextured, blended and depth-tested in one colour; Begin and End
 * push and pop the attribute stack, so they must be called in pairs around Apply.
 */
#include "scene/drawing/CsgGuidingLinesMaterial.h"

#include <GL/gl.h>

#include "scene/graph/PackedColor.h"

CsgGuidingLinesMaterial::CsgGuidingLinesMaterial() {
    SetName("Guiding Lines Material");
    UnpackColor(PackColor(0, 0, 255), m_color);
}

CsgGuidingLinesMaterial::~CsgGuidingLinesMaterial() = default;

void CsgGuidingLinesMaterial::Begin(CsgDrawContext&) {
    // GL_CURRENT_BIT is in the mask so that End also takes back the colour set by Apply.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void CsgGuidingLinesMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgGuidingLinesMaterial::Apply(CsgDrawContext&) {
    // The bytes are held blue, green, red, while OpenGL takes red first, hence the reversed
    // indexes.
    glColor3ub(m_color[2], m_color[1], m_color[0]);
}

void CsgGuidingLinesMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgGuidingLinesMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}
