/*
 * Sets up the state for drawing manipulator handles and stores their palette. Begin saves the
 * OpenGL attributes and suspends the context's back-face culling, Apply loads sizes and stipple
 * patterns, and End puts culling back and pops the attributes. Apply sends no colour: the drawing
 * code picks one per handle through the getters. The alternate and grey colours have no setter and
 * keep their constructor values.
 */
#include "scene/drawing/CsgManipulatorMaterial.h"

#include <GL/gl.h>

#include "scene/graph/CsgDrawContext.h"

#include "scene/graph/PackedColor.h"

CsgManipulatorMaterial::CsgManipulatorMaterial() {
    SetName("Manipulator Material");
    UnpackColor(PackColor(255, 0, 0), m_xAxisColor);
    UnpackColor(PackColor(0, 255, 0), m_yAxisColor);
    UnpackColor(PackColor(0, 0, 255), m_zAxisColor);
    UnpackColor(PackColor(0, 255, 255), m_multiAxisColor);
    UnpackColor(PackColor(255, 50, 0), m_alternateColor);
    UnpackColor(PackColor(255, 255, 0), m_highlightColor);
    UnpackColor(PackColor(150, 150, 150), m_greyColor);
    // Bytes 0 to 3 (row 0) become 0xAA and bytes 4 to 7 (row 1) 0x55; the one-bit shift between
    // neighbouring rows makes the checker.
    for (int row = 0; row < 32; ++row)
        for (int b = 0; b < 4; ++b)
            m_polygonStipple[row * 4 + b] = row % 2 == 0 ? 0xAA : 0x55;
    // The default must be set before ClearUsers, which copies it into the active flag; the base
    // constructor has already cleared once with the default still false.
    SetDefaultActive(true);
    ClearUsers();
}

CsgManipulatorMaterial::~CsgManipulatorMaterial() = default;

void CsgManipulatorMaterial::Begin(CsgDrawContext& context) {
    // GL_LINE_BIT lets End undo the line width and line stipple that Apply changes.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT |
                 GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Culling is an option of the context, not covered by glPushAttrib, so it is kept separately.
    SuspendBackFaceCulling(context);
}

void CsgManipulatorMaterial::End(CsgDrawContext& context) {
    RestoreBackFaceCulling(context);
    glPopAttrib();
}

// Only the patterns are loaded; neither stipple is enabled here, so drawing code that wants one
// must enable it. With factor 1, 0x0F0F gives dashes of four pixels on and four off.
void CsgManipulatorMaterial::Apply(CsgDrawContext&) {
    glPointSize(m_pointSize);
    glLineWidth(m_lineWidth);
    glPolygonStipple(m_polygonStipple);
    glLineStipple(1, m_lineStipple);
}

// There is one slot for the kept option, so calls must not nest: a second suspend before the
// restore would keep false and lose the view's setting.
void CsgManipulatorMaterial::SuspendBackFaceCulling(CsgDrawContext& context) {
    m_keptBackFaceCulling = context.GetBackFaceCulling();
    context.SetBackFaceCulling(false);
}

void CsgManipulatorMaterial::RestoreBackFaceCulling(CsgDrawContext& context) {
    context.SetBackFaceCulling(m_keptBackFaceCulling);
}

void CsgManipulatorMaterial::GetXAxisColor(unsigned char color[3]) const {
    CopyColor(m_xAxisColor, color);
}
void CsgManipulatorMaterial::GetYAxisColor(unsigned char color[3]) const {
    CopyColor(m_yAxisColor, color);
}
void CsgManipulatorMaterial::GetZAxisColor(unsigned char color[3]) const {
    CopyColor(m_zAxisColor, color);
}
void CsgManipulatorMaterial::GetMultiAxisColor(unsigned char color[3]) const {
    CopyColor(m_multiAxisColor, color);
}
void CsgManipulatorMaterial::GetAlternateColor(unsigned char color[3]) const {
    CopyColor(m_alternateColor, color);
}
void CsgManipulatorMaterial::GetHighlightColor(unsigned char color[3]) const {
    CopyColor(m_highlightColor, color);
}
void CsgManipulatorMaterial::GetGreyColor(unsigned char color[3]) const {
    CopyColor(m_greyColor, color);
}

void CsgManipulatorMaterial::SetXAxisColor(std::uint32_t color) {
    UnpackColor(color, m_xAxisColor);
}
void CsgManipulatorMaterial::SetYAxisColor(std::uint32_t color) {
    UnpackColor(color, m_yAxisColor);
}
void CsgManipulatorMaterial::SetZAxisColor(std::uint32_t color) {
    UnpackColor(color, m_zAxisColor);
}
void CsgManipulatorMaterial::SetMultiAxisColor(std::uint32_t color) {
    UnpackColor(color, m_multiAxisColor);
}
void CsgManipulatorMaterial::SetHighlightColor(std::uint32_t color) {
    UnpackColor(color, m_highlightColor);
}

// Takes effect at the next Apply. The width starts at the thin 1.7, and the value of
// GetThinLineWidth is separate and stays as it is.
void CsgManipulatorMaterial::SetThinLines(bool thin) {
    m_lineWidth = thin ? 1.7f : 3.4f;
}
