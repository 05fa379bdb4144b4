/*
 * Divides a bitmap into images of equal width. Resource strips are given that width in pixels,
 * while file strips are given a count and work the width out once the base class has loaded the
 * file.
 */
#include "toolkit/drawing/CqvBitmapList.h"

CqvBitmapList::CqvBitmapList(int resourceId, int w, bool mapped)
    : CqvBitmap(resourceId, mapped), imageWidth(w) {}

CqvBitmapList::CqvBitmapList(int resourceId, int w, const CqvColor& transparentColor, bool mapped)
    : CqvBitmap(resourceId, transparentColor, mapped), imageWidth(w) {}

CqvBitmapList::CqvBitmapList(const CqvString& fileName, int imageCount) : CqvBitmap(fileName) {
    WidthFromCount(imageCount);
}

CqvBitmapList::CqvBitmapList(const CqvString& fileName, int imageCount, const CqvColor& transparentColor)
    : CqvBitmap(fileName, transparentColor) {
    WidthFromCount(imageCount);
}

// GetWidth is virtual: a plain bitmap becomes one image of its full width, a strip passed as its
// base keeps its image width.
CqvBitmapList::CqvBitmapList(const CqvBitmap& bitmap) : CqvBitmap(bitmap), imageWidth(bitmap.GetWidth()) {}

CqvBitmapList& CqvBitmapList::operator=(const CqvBitmap& bitmap) {
    CqvBitmap::operator=(bitmap);
    imageWidth = bitmap.GetWidth();
    return *this;
}

void CqvBitmapList::WidthFromCount(int imageCount) {
    // GetWidth would return the very imageWidth being set here, so the whole width is asked for.
    // 100 pixels and 3 images give 33.
    const int total = GetTotalWidth();
    imageWidth = (imageCount > 0 && total > 0) ? total / imageCount : 0;
}

int CqvBitmapList::GetCount() const {
    return imageWidth > 0 ? GetTotalWidth() / imageWidth : 0;
}
