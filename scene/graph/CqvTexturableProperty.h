// A value that a texture may replace: the textured flag and the texture
// (not owned). The texture pointer may stay while the flag is off.
#pragma once

class CsgTexture;

class CqvTexturableProperty {
public:
    CqvTexturableProperty() = default;
    CqvTexturableProperty(const CqvTexturableProperty&) = default;
    CqvTexturableProperty& operator=(const CqvTexturableProperty&) = default;
    virtual ~CqvTexturableProperty();

    bool IsTextured() const { return m_textured; }
    void SetTextured(bool textured) { m_textured = textured; }
    CsgTexture* GetTexture() const { return m_texture; }
    // Textured from now on, also for a null texture.
    void SetTexture(CsgTexture* texture);

private:
    bool m_textured = false;
    CsgTexture* m_texture = nullptr;
};
