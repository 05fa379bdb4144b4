// Base of the textures of the scene: a document entity that knows the user
// material showing it (not owned).
#pragma once

#include "database/elements/CqvEntity.h"

class CsgTexturableColorMaterial;

class CsgTexture : public CqvEntity {
public:
    CsgTexture();
    CsgTexture(const CsgTexture&) = delete;
    CsgTexture& operator=(const CsgTexture&) = delete;
    ~CsgTexture() override;

    CsgTexturableColorMaterial* GetUserMaterial() const { return m_userMaterial; }
    void SetUserMaterial(CsgTexturableColorMaterial* material) { m_userMaterial = material; }

private:
    CsgTexturableColorMaterial* m_userMaterial = nullptr;
};
