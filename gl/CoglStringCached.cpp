/*
 * Compiles a text into one display list of glBitmap calls and later tells whether another text
 * begins with that text.
 */
#include "gl/CoglStringCached.h"

#include <GL/gl.h>

CoglStringCached::CoglStringCached(const CqvString& text) {
    m_list = glGenLists(1);
    if (m_list == 0) return;
    m_text = text;
    m_length = text.GetLength();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Each glyph row is a single byte; the default alignment of 4 would skip three bytes after
    // every row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glNewList(m_list, GL_COMPILE);
    for (int i = 0; i < m_length; ++i) {
        const unsigned code = text.GetAt(i);
        glBitmap(8, 13, 0, 2, 10, 0, kGlyphs[code <= 255 ? code : '?']);
    }
    glEndList();
    glPopClientAttrib();
}

bool CoglStringCached::Matches(const CqvString& text) const {
    if (text.GetLength() < m_length) return false;
    for (int i = 0; i < m_length; ++i)
        if (text.GetAt(i) != m_text.GetAt(i)) return false;
    return true;
}
