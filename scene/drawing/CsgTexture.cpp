/*
 * Both special members are defaulted, so destroying a texture leaves its material untouched.
 */
#include "scene/drawing/CsgTexture.h"

CsgTexture::CsgTexture() = default;

CsgTexture::~CsgTexture() = default;
