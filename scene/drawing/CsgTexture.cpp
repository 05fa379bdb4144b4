#include "scene/CsgTexture.h"

CsgTexture::CsgTexture() = default;

CsgTexture::~CsgTexture() = default;
