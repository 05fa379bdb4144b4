// Bitmap fonts for OpenGL text from FreeType and fontconfig: one glBitmap
// display list per Latin-1 code 0 to 254, monochrome, at size x 96 / 72 pixels.
#pragma once

#include <vector>

#include "foundation/CqvString.h"

namespace pfGLFont {

// The pixel size of a point size (96 pixels per inch).
int PixelSize(int pointSize);
// The font file fontconfig matches to a family name, empty when none.
std::string FindFontFile(const CqvString& family);
// Compiles the 255 lists from firstList on (needs a current context).
bool CreateBitmapLists(const CqvString& family, int pointSize, int firstList);
// The advance in pixels of each Latin-1 code 0 to 254; empty when the font cannot be read.
std::vector<int> GlyphAdvances(const CqvString& family, int pointSize);

} // namespace pfGLFont
