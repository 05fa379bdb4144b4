/*
 * Turns a font family and point size into OpenGL bitmap text. fontconfig picks the file, FreeType
 * renders each code in one bit per pixel, and the result goes either into display lists or into a
 * table of advances. Both ways open the font through the same helper and load glyphs with the same
 * flags, so the measured advances agree with what the lists draw. Nothing is cached: each call
 * looks the font up and opens it again.
 */
#include "platform/gl/pfGLFont.h"

#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace {

// Owns the FreeType handles of one call, so early returns release whatever was opened. The face
// goes before the library, because closing the library destroys its remaining faces too.
struct Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// On failure out may hold a library without a face; the destructor of Face copes with that. A
// width of 0 in FT_Set_Pixel_Sizes means the same as the height.
bool OpenFace(const std::string& family, int pointSize, Face& out) {
    if (pointSize <= 0) return false;
    const std::string file = pfGLFont::FindFontFile(family);
    if (file.empty()) return false;
    if (FT_Init_FreeType(&out.library) != 0) return false;
    if (FT_New_Face(out.library, file.c_str(), 0, &out.face) != 0) return false;
    return FT_Set_Pixel_Sizes(out.face, 0, static_cast<FT_UInt>(pfGLFont::PixelSize(pointSize))) == 0;
}

} // namespace

// Multiplies before dividing, so only the final result is cut to a whole number: 12 points give 16
// pixels, 10 points give 13.
int pfGLFont::PixelSize(int pointSize) { return pointSize * 96 / 72; }

// fontconfig answers with the nearest font it has, so an unknown family usually yields a
// substitute rather than an empty result. Only outline fonts are asked for, since the size is set
// freely afterwards.
std::string pfGLFont::FindFontFile(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &status)) {
        FcChar8* file = nullptr;
        // The string belongs to the match pattern, so it is copied before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return result;
}

bool pfGLFont::CreateBitmapLists(const std::string& family, int pointSize, int firstList) {
    Face face;
    if (firstList <= 0 || !OpenFace(family, pointSize, face)) return false;
    // The unpack settings are client state and apply while a list is compiled. They are set to
    // tightly packed rows, high bit first, and the caller's own settings come back at the end.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    std::vector<unsigned char> rows;
    for (unsigned code = 0; code < 255; ++code) {
        glNewList(static_cast<GLuint>(firstList) + code, GL_COMPILE);
        // A code that fails to load still gets its list, only an empty one, so firstList + code
        // holds for every code.
        if (FT_Load_Char(face.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
            const FT_GlyphSlot g = face.face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            const int width = static_cast<int>(bm.width), height = static_cast<int>(bm.rows);
            const int bytes = (width + 7) / 8;
            rows.assign(static_cast<std::size_t>(bytes * height), 0);
            // glBitmap wants the bottom row first.
            for (int y = 0; y < height; ++y)
                for (int b = 0; b < bytes; ++b)
                    rows[static_cast<std::size_t>((height - 1 - y) * bytes + b)] = bm.buffer[y * bm.pitch + b];
            // The origin is measured from the bitmap's lower left corner: 12 rows with a top of 9
            // put 3 rows below the baseline. The advance is in 1/64 pixel, so 448 moves the raster
            // position by 7.
            glBitmap(width, height, static_cast<GLfloat>(-g->bitmap_left), static_cast<GLfloat>(height - g->bitmap_top),
                     static_cast<GLfloat>(g->advance.x >> 6), 0.0f, rows.empty() ? nullptr : rows.data());
        }
        glEndList();
    }
    glPopClientAttrib();
    return glGetError() == GL_NO_ERROR;
}

// Needs no OpenGL context. A code that cannot be loaded keeps an advance of 0, just as its empty
// list moves nothing.
std::vector<int> pfGLFont::GlyphAdvances(const std::string& family, int pointSize) {
    Face face;
    if (!OpenFace(family, pointSize, face)) return {};
    std::vector<int> advances(255, 0);
    for (unsigned code = 0; code < 255; ++code)
        if (FT_Load_Char(face.face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0)
            advances[code] = static_cast<int>(face.face->glyph->advance.x >> 6);
    return advances;
}
