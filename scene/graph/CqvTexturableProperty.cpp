/*
 * Assigning a texture here also switches the textured flag on.
 */
#include "scene/graph/CqvTexturableProperty.h"

CqvTexturableProperty::~CqvTexturableProperty() = default;

void CqvTexturableProperty::SetTexture(CsgTexture* texture) {
    m_textured = true;
    m_texture = texture;
}
