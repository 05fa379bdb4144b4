// Bitmap fonts for OpenGL text from FreeType and fontconfig: one glBitmap
// display list per Latin-1 code 0 to 254, monochrome, at size x 96 / 72 pixels.
#pragma once

#include <string>
#include <vector>

// Family names are UTF-8, as fontconfig takes them.
namespace pfGLFont {

// The pixel size of a point size (96 pixels per inch).
int PixelSize(int pointSize);
// The font file fontconfig matches to a family name, empty when none.
std::string FindFontFile(const std::string& family);
// Compiles the 255 lists from firstList on (needs a current context).
bool CreateBitmapLists(const std::string& family, int pointSize, int firstList);
// The advance in pixels of each Latin-1 code 0 to 254; empty when the font cannot be read.
std::vector<int> GlyphAdvances(const std::string& family, int pointSize);

} // namespace pfGLFont
