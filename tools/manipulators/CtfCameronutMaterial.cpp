/*
 * Sets the fixed-function OpenGL state for drawing in one colour; Apply issues that colour between
 * the attribute push in Begin and the pop in End, so the two calls must stay paired.
 */
#include "tools/manipulators/CtfCameronutMaterial.h"

#include <GL/gl.h>

CtfCameronutMaterial::CtfCameronutMaterial() {
    SetName(CqvString("Cameronut Material"));
}

void CtfCameronutMaterial::SetColor(std::int32_t rgb) {
    // 0xE46A2F splits into red 228, green 106 and blue 47; bits above the low 24 are dropped.
    const auto value = static_cast<std::uint32_t>(rgb);
    m_blue = static_cast<unsigned char>(value & 0xFFu);
    m_green = static_cast<unsigned char>((value >> 8) & 0xFFu);
    m_red = static_cast<unsigned char>((value >> 16) & 0xFFu);
}

void CtfCameronutMaterial::Begin(CsgDrawContext& context) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glEnable(GL_LIGHTING);
    // Lets glColor3ub in Apply drive the lit material, which would otherwise ignore the current
    // colour.
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    // Width 0 takes the global line width.
    ApplyPointSize(context, 0.0f);
    ApplyLineWidth(context, 0.0f);
}

void CtfCameronutMaterial::Apply(CsgDrawContext& context) {
    RefreshPointSize(context, 0.0f);
    RefreshLineWidth(context, 0.0f);
    glColor3ub(m_red, m_green, m_blue);
}

void CtfCameronutMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}
