/*
 * Unpacks a packed colour once, when it is set, so that reading is a plain copy.
 */
#include "scene/graph/CqvTexturableColor.h"

#include "scene/graph/PackedColor.h"

CqvTexturableColor::CqvTexturableColor() = default;

CqvTexturableColor::CqvTexturableColor(std::uint32_t color) {
    UnpackColor(color, m_color);
}

CqvTexturableColor::~CqvTexturableColor() = default;

void CqvTexturableColor::GetColor(unsigned char color[3]) const {
    CopyColor(m_color, color);
}

void CqvTexturableColor::SetColor(std::uint32_t color) {
    // Clears the flag alone; SetTextured(true) brings the earlier texture back.
    SetTextured(false);
    UnpackColor(color, m_color);
}
