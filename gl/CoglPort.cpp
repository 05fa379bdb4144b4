/*
 * Implements the parts of a port that do not depend on the window system: filtered GL state calls,
 * bitmap fonts and the texture cache. Fonts and textures live in the context's list space, so
 * ports sharing that space see the same records and use counts, while the remembered matrices and
 * capability switches belong to each port. Callers acquire a font or texture, use it by its number
 * or key, and release it; the GL objects go with the last release. The GL calls need the port's
 * context to be current, and only ReleaseTexture and PurgeTextures see to that themselves.
 */
#include "gl/CoglPort.h"

#include <set>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "image/model/CqvImage.h"
#include "image/files/CqvImageLoader.h"
#include "gl/CoglContext.h"
#include "gl/CoglListSpace.h"
#include "gl/CoglStringCached.h"
#include "platform/gl/pfGLFont.h"

namespace {

// The position here is the index into m_capabilities, so the number of names must stay equal to
// kCachedCapabilities and to the bound in CachedIndex.
const GLenum kCachedCapabilityNames[] = {
    GL_ALPHA_TEST, GL_BLEND,      GL_COLOR_MATERIAL,      GL_CULL_FACE,   GL_DEPTH_TEST,   GL_TEXTURE_2D,
    GL_LIGHT0,     GL_LIGHT1,     GL_LIGHT2,              GL_LIGHT3,      GL_LIGHTING,     GL_POLYGON_OFFSET_FILL,
    GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_STIPPLE, GL_LINE_STIPPLE, GL_COLOR_LOGIC_OP};

int CachedIndex(unsigned capability) {
    for (int i = 0; i < 17; ++i)
        if (kCachedCapabilityNames[i] == capability) return i;
    return -1;
}

// Keys made by NewTextureKey come from this top range, which leaves the lower ones to callers that
// choose their own. Key 0 stands for no texture.
constexpr std::uint32_t kFirstCacheKey = 0xFF000000u;
constexpr std::uint32_t kLastCacheKey = 0xFFFFFFFFu;

// 300 gives 512, 256 stays 256, and zero or less gives 1. Stopping at 2^30 keeps the shift from
// overflowing.
int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

} // namespace

namespace {

// The ports not yet destroyed: objects that kept a port (a texture bound in
// a view that has since gone) ask before they touch it.
std::set<const CoglPort*>& LivePorts() {
    // A local static is built on first use, so a port constructed during static initialization
    // finds the set ready.
    static std::set<const CoglPort*> ports;
    return ports;
}

} // namespace

CoglPort::CoglPort() {
    LivePorts().insert(this);
}

CoglPort::~CoglPort() {
    // This runs after the derived destructors, so IsAlive still answers true while they are at
    // work.
    LivePorts().erase(this);
}

bool CoglPort::IsAlive(const CoglPort* port) {
    // The pointer is only looked up, not followed, so the address of a destroyed port may be
    // passed.
    return port != nullptr && LivePorts().count(port) != 0;
}

// The base has no glyphs to offer; false makes AcquireFontLists give its list names back and
// return 0.
bool CoglPort::CreateFontLists(const CqvString&, int, int) { return false; }

bool CoglPort::CheckExtensions() {
    if (HasExtension("GL_ARB_texture_border_clamp")) m_borderClamp = true;
    return m_borderClamp;
}

CoglListSpace* CoglPort::GetListSpace() const {
    CoglContext* context = GetContext();
    return context ? context->GetListSpace() : nullptr;
}

bool CoglPort::HasExtension(const char* name) const {
    // An empty name would match anywhere, and one with a space could match across two neighbouring
    // entries of the list.
    if (!name || !*name || std::strchr(name, ' ')) return false;
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null when no context is current.
    if (!all) return false;
    const std::size_t length = std::strlen(name);
    const char* start = all;
    for (;;) {
        const char* found = std::strstr(start, name);
        if (!found) return false;
        const char* end = found + length;
        // Only a whole word counts. Looking for GL_EXT_texture, a hit inside GL_EXT_texture3D is
        // followed by "3", so the search goes on behind it.
        if ((found == all || found[-1] == ' ') && (*end == ' ' || *end == '\0')) return true;
        start = end;
    }
}

void CoglPort::ApplyStateCache() {
    for (int i = 0; i < kCachedCapabilities; ++i)
        m_capabilities[i] ? glEnable(kCachedCapabilityNames[i]) : glDisable(kCachedCapabilityNames[i]);
}

void CoglPort::EnableCached(unsigned capability) {
    // The first cached call on a port writes the whole table to GL, so the context must be current
    // by then.
    if (!m_applied) {
        ApplyStateCache();
        m_applied = true;
    }
    // A capability outside the table gives -1 and goes straight to GL.
    const int i = CachedIndex(capability);
    if (i < 0 || !m_capabilities[i]) glEnable(capability);
}

void CoglPort::DisableCached(unsigned capability) {
    if (!m_applied) {
        ApplyStateCache();
        m_applied = true;
    }
    const int i = CachedIndex(capability);
    if (i < 0 || m_capabilities[i]) glDisable(capability);
}

void CoglPort::ResetTextureMatrix() {
    // A scale of 1 by 1 stands for the identity matrix. The shortcut holds only while the texture
    // matrix is changed through this method and SetTextureScale alone.
    if (m_textureScaleX == 1.0f && m_textureScaleY == 1.0f) return;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    m_textureScaleX = m_textureScaleY = 1.0f;
    glMatrixMode(GL_MODELVIEW);
}

void CoglPort::SetTextureScale(float sx, float sy) {
    if (sx == m_textureScaleX && sy == m_textureScaleY) return;
    glMatrixMode(GL_TEXTURE);
    // Starting from identity makes the new scale replace the old one instead of multiplying it.
    glLoadIdentity();
    glScalef(sx, sy, 1.0f);
    m_textureScaleX = sx;
    m_textureScaleY = sy;
    glMatrixMode(GL_MODELVIEW);
}

void CoglPort::SetFrustumCached(double left, double right, double bottom, double top, double nearZ, double farZ) {
    const double values[6] = {left, right, bottom, top, nearZ, farZ};
    // The remembered values start as zeros, which no valid frustum has since its near distance is
    // positive, so the first real one is loaded. Comparing bytes treats 0.0 and -0.0 as different,
    // which costs no more than a needless reload.
    if (std::memcmp(values, m_frustum, sizeof values) == 0) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(left, right, bottom, top, nearZ, farZ);
    std::memcpy(m_frustum, values, sizeof values);
    // The matrix mode goes back to modelview, the mode these helpers leave behind whenever they
    // change a matrix.
    glMatrixMode(GL_MODELVIEW);
}

void CoglPort::SetModelviewCached(const double matrix[16]) {
    const double values[6] = {matrix[0], matrix[5], matrix[10], matrix[12], matrix[13], matrix[14]};
    bool same = true;
    for (int i = 0; i < 6; ++i) same = same && values[i] == m_modelview[i];
    if (same) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(matrix);
    std::memcpy(m_modelview, values, sizeof values);
    m_modelviewIdentity = false;
}

void CoglPort::ResetModelviewCached() {
    if (m_modelviewIdentity) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_modelviewIdentity = true;
}

// Fonts ---------------------------------------------------------------------

std::string CoglPort::MakeFontKey(const CqvString& name, std::int32_t pointSize) {
    // "Sans" at 12 points gives "Sans_12". Lookup, insertion and removal must all build the key
    // here, or a released font would stay in fontsByKey.
    return std::string(static_cast<const char*>(name)) + "_" + std::to_string(pointSize);
}

int CoglPort::GetFontHeight() const { return pfGLFont::PixelSize(GetCurrentFontSize()); }

CoglFontRecord* CoglPort::FindFont(std::int32_t firstList) const {
    CoglListSpace* space = GetListSpace();
    if (!space) return nullptr;
    auto it = space->fontsByList.find(firstList);
    return it == space->fontsByList.end() ? nullptr : it->second.get();
}

std::int32_t CoglPort::FindFontByName(const CqvString& name, std::int32_t pointSize) const {
    CoglListSpace* space = GetListSpace();
    if (!space) return 0;
    auto it = space->fontsByKey.find(MakeFontKey(name, pointSize));
    // 0 can mean "not found" because glGenLists does not hand out 0 as a list name.
    return it == space->fontsByKey.end() ? 0 : it->second->firstList;
}

std::int32_t CoglPort::GetFontSize(std::int32_t firstList) const {
    CoglFontRecord* record = FindFont(firstList);
    return record ? record->pointSize : 0;
}

std::int32_t CoglPort::AcquireFontLists(const CqvString& name, std::int32_t pointSize) {
    CoglListSpace* space = GetListSpace();
    if (!space) return 0;
    const std::string key = MakeFontKey(name, pointSize);
    auto it = space->fontsByKey.find(key);
    if (it != space->fontsByKey.end()) {
        // A font already in the list space only gains a use; no lists are built.
        ++it->second->useCount;
        return it->second->firstList;
    }
    // 255 lists cover the codes 0 to 254, the same range that DrawString lets through.
    const GLuint base = glGenLists(255);
    if (base == 0) return 0;
    if (!CreateFontLists(name, pointSize, static_cast<int>(base))) {
        // Nothing has been recorded yet, so returning the names undoes the whole attempt.
        glDeleteLists(base, 255);
        return 0;
    }
    auto record = std::make_unique<CoglFontRecord>();
    record->useCount = 1;
    record->pointSize = pointSize;
    record->firstList = static_cast<std::int32_t>(base);
    record->fontName = name;
    // fontsByKey borrows the pointer, which has to be taken before the move below; moving the
    // unique_ptr leaves the record at its address.
    space->fontsByKey[key] = record.get();
    space->fontsByList[record->firstList] = std::move(record);
    return static_cast<std::int32_t>(base);
}

bool CoglPort::ReleaseFontLists(std::int32_t firstList) {
    CoglListSpace* space = GetListSpace();
    CoglFontRecord* record = FindFont(firstList);
    if (!record) return false;
    // The test sees the count before the decrement, so 1 means that this was the last use.
    if (record->useCount-- == 1) {
        if (firstList != 0) glDeleteLists(static_cast<GLuint>(firstList), 255);
        // The key is built from the record, so this must come before the erase from fontsByList,
        // which destroys it.
        space->fontsByKey.erase(MakeFontKey(record->fontName, record->pointSize));
        space->fontsByList.erase(firstList);
    }
    return true;
}

void CoglPort::DrawString(const CqvString& text) {
    // One byte per character: Latin-1 codes, "?" for what the font has no list for.
    std::string codes(static_cast<std::size_t>(text.GetLength()), '?');
    for (int i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) <= 254) codes[static_cast<std::size_t>(i)] = static_cast<char>(text.GetAt(i));
    // The list base belongs to this attribute group, so the caller's own base is back after the
    // pop.
    glPushAttrib(GL_LIST_BIT);
    glListBase(static_cast<GLuint>(m_currentFont));
    // Each byte is added to the list base: with a font starting at 1000, "A" (65) calls list 1065.
    glCallLists(static_cast<GLsizei>(codes.size()), GL_UNSIGNED_BYTE, codes.data());
    glPopAttrib();
}

int CoglPort::AddCachedString(const CqvString& text) {
    // Strings are only appended, so an index stays good for the life of the port, and the pointers
    // behind it survive the vector's growth.
    m_cachedStrings.push_back(std::make_unique<CoglStringCached>(text));
    return static_cast<int>(m_cachedStrings.size()) - 1;
}

CoglStringCached* CoglPort::GetCachedString(int index) const {
    if (index < 0 || index >= static_cast<int>(m_cachedStrings.size())) return nullptr;
    return m_cachedStrings[static_cast<std::size_t>(index)].get();
}

// Texture cache ---------------------------------------------------------------

CoglTextureEntry* CoglPort::FindTexture(std::uint32_t key) const {
    CoglListSpace* space = GetListSpace();
    if (!space) return nullptr;
    auto it = space->textures.find(key);
    return it == space->textures.end() ? nullptr : it->second.get();
}

std::uint32_t CoglPort::NewTextureKey() const {
    CoglListSpace* space = GetListSpace();
    if (!space || space->textures.empty()) return kFirstCacheKey;
    // The map is ordered by key, so the last entry holds the largest.
    const std::uint32_t largest = space->textures.rbegin()->first;
    if (largest < kFirstCacheKey) return kFirstCacheKey;
    // The usual case: after 0xFF000004 comes 0xFF000005.
    if (largest < kLastCacheKey) return largest + 1;
    std::uint32_t key = kFirstCacheKey;
    // The top key is taken, so the first gap is looked for. With 0xFF000000, 0xFF000001 and
    // 0xFF000003 in use, the count stands at 0xFF000002 when the entry 0xFF000003 comes up, and
    // 0xFF000002 is returned.
    for (auto it = space->textures.lower_bound(kFirstCacheKey); it != space->textures.end(); ++it) {
        if (it->first != key) return key;
        // The whole range is in use; leaving here keeps the key from wrapping round to 0.
        if (key == kLastCacheKey) return 0;
        ++key;
    }
    return key;
}

std::uint32_t CoglPort::AcquireTexture(std::uint32_t key, const CqvImage* image, const CqvString& path,
                                       bool purgeable) {
    CoglListSpace* space = GetListSpace();
    if (!space) return 0;
    if (key == 0) {
        key = NewTextureKey();
        if (key == 0) return 0;
    }
    // A known key only gains a reference; the image, path and purgeable flag passed this time are
    // ignored.
    if (CoglTextureEntry* entry = FindTexture(key)) {
        ++entry->refCount;
        return key;
    }
    auto entry = std::make_unique<CoglTextureEntry>();
    // A path is only noted, and the file is loaded at the first bind, so a bad path shows there
    // and not here. An image is uploaded at once because the entry does not keep it; if that
    // fails, the entry is dropped before it reaches the map.
    if (path.GetLength() > 0) {
        entry->path = path;
    } else if (!image || !UploadTexture(entry.get(), image, 0)) {
        return 0;
    }
    entry->purgeable = purgeable;
    entry->refCount = 1;
    space->textures[key] = std::move(entry);
    return key;
}

std::uint32_t CoglPort::AcquireTextureFromImage(const CqvImage* image, std::uint32_t key, bool purgeable) {
    return AcquireTexture(key, image, CqvString(), purgeable);
}

std::uint32_t CoglPort::AcquireTextureFromFile(const CqvString& path, std::uint32_t key, bool purgeable) {
    return AcquireTexture(key, nullptr, path, purgeable);
}

bool CoglPort::UploadTexture(CoglTextureEntry* entry, const CqvImage* image, int sizeLimit) {
    CoglListSpace* space = GetListSpace();
    if (!entry || !image || !space) return false;
    GLenum format = 0, type = 0;
    const int channels = image->GetNumChannel();
    switch (channels) {
    case 1: format = GL_LUMINANCE; break;
    case 3: format = GL_BGR; break;
    case 4: format = GL_BGRA; break;
    default: return false;
    }
    switch (image->GetNumBitsPerChannel()) {
    case 8: type = GL_UNSIGNED_BYTE; break;
    case 16: type = GL_UNSIGNED_SHORT; break;
    default: return false;
    }
    if (image->GetWidth() <= 0 || image->GetHeight() <= 0 || !image->GetBitmapBits()) return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize <= 0) return false;
    int w = std::min(image->GetWidth(), space->maxTextureSize);
    int h = std::min(image->GetHeight(), space->maxTextureSize);
    w = std::min(PowerOfTwoAtLeast(w), static_cast<int>(maxSize));
    h = std::min(PowerOfTwoAtLeast(h), static_cast<int>(maxSize));
    // The larger side before any size limit is remembered; BindTexture uses it to tell whether a
    // limit would shrink the texture at all.
    entry->fullSize = std::max(w, h);
    // A limit that changes nothing is stored as 0, the same value BindTexture works out for it, so
    // the next bind does not upload again.
    if (sizeLimit >= entry->fullSize) sizeLimit = 0;
    if (sizeLimit > 0) {
        w = std::min(w, sizeLimit);
        h = std::min(h, sizeLimit);
    }
    entry->sizeLimit = sizeLimit;
    const int cw = std::min(image->GetWidth(), w);
    const int ch = std::min(image->GetHeight(), h);
    // The power-of-two size nearest the image's own: the sum of the absolute
    // errors, so that errors of opposite sign do not cancel.
    const int candidates[4][2] = {{w, h}, {w / 2, h / 2}, {w, h / 2}, {w / 2, h}};
    int bestW = w, bestH = h;
    long bestCost = -1;
    // An image of 300 by 200 without limits has w = 512 and h = 256. The costs are 268 for
    // 512x256, 116 for 256x128, 284 for 512x128 and 100 for 256x256, so 256x256 is taken.
    for (const auto& c : candidates) {
        // Halving a side of 1 gives 0, which is no usable size.
        if (c[0] == 0 || c[1] == 0) continue;
        const long cost = std::labs(static_cast<long>(c[0]) - cw) + std::labs(static_cast<long>(c[1]) - ch);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            bestW = c[0];
            bestH = c[1];
        }
    }
    std::unique_ptr<CqvImage> scaled(image->Scale(bestW, bestH, nullptr));
    if (!scaled || scaled->GetWidth() != bestW || scaled->GetHeight() != bestH || !scaled->GetBitmapBits())
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return false;
    glBindTexture(GL_TEXTURE_2D, name);
    entry->bytes = bestW * bestH * channels;
    // The copy keeps its bottom row first, as OpenGL takes it, so the image
    // stands upright with t growing upwards; only the row padding goes.
    const std::size_t rowBytes = static_cast<std::size_t>(bestW) * channels * image->GetNumBitsPerChannel() / 8;
    const auto* source = static_cast<const unsigned char*>(scaled->GetBitmapBits());
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(bestH));
    for (int y = 0; y < bestH; ++y)
        std::memcpy(pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    source + static_cast<std::size_t>(scaled->GetLineLength()) * static_cast<std::size_t>(y), rowBytes);
    // The rows are packed without padding: three 8-bit BGR pixels take 9 bytes, where the default
    // alignment of 4 would step by 12. The push and pop keep the caller's unpack settings.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The channel count doubles as the internal format; 1, 3 and 4 are the old component counts,
    // which the compatibility profile accepts.
    glTexImage2D(GL_TEXTURE_2D, 0, channels, bestW, bestH, 0, format, type, pixels.data());
    glPopClientAttrib();
    glFinish();
    entry->textureName = name;
    entry->sScale = entry->tScale = 1.0;
    return true;
}

bool CoglPort::BindTextureEntry(CoglTextureEntry* entry, int sizeLimit, int envMode, int wrap, int filter) {
    if (!entry) return false;
    // Another size limit means another upload, which only an entry with a path can do. BindTexture
    // passes 0 for entries without one, the limit they were uploaded with.
    if (entry->textureName != 0 && sizeLimit != entry->sizeLimit) {
        glDeleteTextures(1, &entry->textureName);
        entry->textureName = 0;
        // A new texture object starts with the default parameters.
        entry->wrapMode = entry->filter = -1;
    }
    if (entry->textureName == 0) {
        if (entry->path.GetLength() == 0) return false;
        CqvImageLoader loader;
        std::unique_ptr<CqvImage> image(loader.Load(entry->path));
        if (!image || !UploadTexture(entry, image.get(), sizeLimit)) return false;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, entry->textureName);
    // The environment mode belongs to the texture unit and is set on each bind; wrap and filter
    // belong to the texture object, so they are sent only when they differ from what the entry
    // remembers.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(envMode));
    entry->envMode = envMode;
    if (wrap != entry->wrapMode) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        entry->wrapMode = wrap;
    }
    if (filter != entry->filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        entry->filter = filter;
    }
    SetTextureScale(static_cast<float>(entry->sScale), static_cast<float>(entry->tScale));
    glMatrixMode(GL_MODELVIEW);
    return true;
}

bool CoglPort::BindTexture(std::uint32_t key, int displaySize, int envMode, int wrap, int filter) {
    // The exchange comes before the entry's remembered wrap mode is compared, so both sides hold
    // the mode really sent to GL.
    if (wrap == GL_CLAMP && m_borderClamp) wrap = GL_CLAMP_TO_BORDER_ARB;
    CoglTextureEntry* entry = FindTexture(key);
    if (!entry) return false;
    int sizeLimit = 0;
    if (displaySize > 0 && entry->path.GetLength() > 0) {
        // With a full size of 1024, a display size of 200 asks for 256, while 900 rounds up to
        // 1024 and becomes 0, no limit. A full size of 0 means no upload has worked it out yet,
        // and UploadTexture then makes the same decision.
        sizeLimit = PowerOfTwoAtLeast(displaySize);
        if (entry->fullSize != 0 && sizeLimit >= entry->fullSize) sizeLimit = 0;
    }
    return BindTextureEntry(entry, sizeLimit, envMode, wrap, filter);
}

bool CoglPort::ReleaseTexture(std::uint32_t key) {
    // Deleting a texture name acts on the current context, so the port's own must be bound first.
    MakeCurrent();
    CoglListSpace* space = GetListSpace();
    CoglTextureEntry* entry = FindTexture(key);
    if (!entry) return false;
    if (--entry->refCount <= 0) {
        if (entry->textureName) glDeleteTextures(1, &entry->textureName);
        space->textures.erase(key);
    }
    return true;
}

void CoglPort::PurgeTextures() {
    MakeCurrent();
    CoglListSpace* space = GetListSpace();
    if (!space) return;
    for (auto it = space->textures.begin(); it != space->textures.end();) {
        // Reference counts are not looked at: a purgeable entry goes even while keys to it are
        // held, and BindTexture returns false for those keys afterwards.
        if (it->second->purgeable) {
            if (it->second->textureName) glDeleteTextures(1, &it->second->textureName);
            it = space->textures.erase(it);
        } else {
            ++it;
        }
    }
}

int CoglPort::GetTextureSizeLimit() const {
    CoglListSpace* space = GetListSpace();
    return space ? space->maxTextureSize : 0x7FFFFFFF;
}

void CoglPort::SetTextureSizeLimit(int limit) {
    // The limit is shared by the ports on this list space and counts from the next upload;
    // textures already in GL keep their size.
    if (CoglListSpace* space = GetListSpace()) space->maxTextureSize = limit;
}
