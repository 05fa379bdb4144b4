// What the scene draws into: an OpenGL port with its context, its shared
// list space (fonts and the texture cache), and a small cache of GL state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/CqvString.h"

class CoglContext;
class CoglListSpace;
class CoglFontRecord;
class CoglStringCached;
class CoglTextureEntry;
class CqvImage;

// An abstract port: a derived class supplies the context and the font glyphs, and the caches here
// build on them. The non-virtual methods reach shared data through GetContext, so without a
// context lookups find nothing and acquiring returns 0.
class CoglPort {
public:
    CoglPort();
    // Pure to keep the class abstract, yet it has a body, since derived destructors call it.
    virtual ~CoglPort() = 0;
    // Whether the port exists: false once it was destroyed.
    static bool IsAlive(const CoglPort* port);

    virtual bool MakeCurrent() = 0;
    virtual bool IsCurrent() const = 0;
    virtual bool IsValid() const = 0;
    virtual CoglContext* GetContext() const = 0;
    // Fills the 255 lists from firstList on, one for each character code; returning false makes
    // the caller delete them.
    virtual bool CreateFontLists(const CqvString& name, int pointSize, int firstList);
    virtual bool CheckExtensions();

    CoglListSpace* GetListSpace() const;
    bool HasExtension(const char* name) const;
    bool HasBorderClamp() const { return m_borderClamp; }

    // Capability cache.
    void ApplyStateCache();
    void EnableCached(unsigned capability);
    void DisableCached(unsigned capability);
    void ResetTextureMatrix();
    void SetTextureScale(float sx, float sy);
    void SetFrustumCached(double left, double right, double bottom, double top, double nearZ, double farZ);
    void SetModelviewCached(const double matrix[16]);
    void ResetModelviewCached();

    // Bitmap fonts shared through the list space.
    std::int32_t AcquireFontLists(const CqvString& name, std::int32_t pointSize);
    // Each successful acquire needs one release; false means the number is not known in this list
    // space.
    bool ReleaseFontLists(std::int32_t firstList);
    // Takes no use of the font, so the caller must hold one from AcquireFontLists while it is
    // current.
    void SetCurrentFont(std::int32_t firstList) { m_currentFont = firstList; }
    std::int32_t GetCurrentFont() const { return m_currentFont; }
    std::int32_t GetCurrentFontSize() const { return GetFontSize(m_currentFont); }
    // The current font's height in pixels (0 without a font).
    int GetFontHeight() const;
    CoglFontRecord* FindFont(std::int32_t firstList) const;
    static std::string MakeFontKey(const CqvString& name, std::int32_t pointSize);
    std::int32_t FindFontByName(const CqvString& name, std::int32_t pointSize) const;
    bool HasFont(std::int32_t firstList) const { return FindFont(firstList) != nullptr; }
    std::int32_t GetFontSize(std::int32_t firstList) const;
    void DrawString(const CqvString& text);
    int AddCachedString(const CqvString& text);
    CoglStringCached* GetCachedString(int index) const;

    // The texture cache.
    CoglTextureEntry* FindTexture(std::uint32_t key) const;
    bool HasTexture(std::uint32_t key) const { return FindTexture(key) != nullptr; }
    std::uint32_t NewTextureKey() const;
    // Key 0 asks for a fresh key, and a path that is not empty takes precedence over the image.
    // Returns the key to release later, or 0 on failure.
    std::uint32_t AcquireTexture(std::uint32_t key, const CqvImage* image, const CqvString& path, bool purgeable);
    std::uint32_t AcquireTextureFromImage(const CqvImage* image, std::uint32_t key, bool purgeable);
    std::uint32_t AcquireTextureFromFile(const CqvString& path, std::uint32_t key, bool purgeable);
    bool UploadTexture(CoglTextureEntry* entry, const CqvImage* image, int sizeLimit);
    bool BindTextureEntry(CoglTextureEntry* entry, int sizeLimit, int envMode, int wrap, int filter);
    bool BindTexture(std::uint32_t key, int displaySize, int envMode, int wrap, int filter);
    bool BindTextureFullSize(std::uint32_t key, int envMode, int wrap, int filter) {
        // A display size of 0 means no size limit.
        return BindTexture(key, 0, envMode, wrap, filter);
    }
    bool ReleaseTexture(std::uint32_t key);
    void PurgeTextures();
    int GetTextureSizeLimit() const;
    void SetTextureSizeLimit(int limit);

protected:
    // The first list of the font in use, which is also its key in fontsByList; 0 is no font.
    std::int32_t m_currentFont = 0;
    bool m_borderClamp = false;
    // What the GL texture matrix is taken to hold; 1 by 1 matches the identity a new context
    // starts with.
    float m_textureScaleX = 1.0f;
    float m_textureScaleY = 1.0f;

private:
    static constexpr int kCachedCapabilities = 17;
    bool m_capabilities[kCachedCapabilities] = {};
    // Set by the first EnableCached or DisableCached, once the table has been written to GL;
    // calling ApplyStateCache directly does not set it.
    bool m_applied = false;
    // The last frustum loaded, in the order of glFrustum's arguments.
    double m_frustum[6] = {};
    double m_modelview[6] = {};
    bool m_modelviewIdentity = false;
    std::vector<std::unique_ptr<CoglStringCached>> m_cachedStrings;
};
