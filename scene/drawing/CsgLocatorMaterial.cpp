/*
 * Draws locators unlit, untextured, blended and depth-tested, with Apply sending the point size
 * and point colour between a paired Begin and End. The marker colour is only stored here and
 * handed out to whoever draws the marker.
 */
#include "scene/drawing/CsgLocatorMaterial.h"

#include <GL/gl.h>

#include "scene/graph/PackedColor.h"

CsgLocatorMaterial::CsgLocatorMaterial() {
    SetName("Locator Material");
    UnpackColor(PackColor(128, 128, 255), m_color);
    UnpackColor(PackColor(0, 0, 128), m_markerColor);
}

CsgLocatorMaterial::~CsgLocatorMaterial() = default;

void CsgLocatorMaterial::Begin(CsgDrawContext&) {
    // Each push needs its pop in End, or the attribute stack fills up.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

void CsgLocatorMaterial::End(CsgDrawContext&) {
    glPopAttrib();
}

void CsgLocatorMaterial::Apply(CsgDrawContext&) {
    glPointSize(m_pointSize);
    // Index 2 holds red and index 0 blue, so the order is turned round for OpenGL.
    glColor3ub(m_color[2], m_color[1], m_color[0]);
}

void CsgLocatorMaterial::SetColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

void CsgLocatorMaterial::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}

void CsgLocatorMaterial::SetMarkerColor(std::uint32_t color) {
    UnpackColor(color, m_markerColor);
}

void CsgLocatorMaterial::GetMarkerColor(unsigned char color[3]) const {
    CopyColor(m_markerColor, color);
}
