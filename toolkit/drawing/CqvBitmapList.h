// A bitmap strip of equally wide images.
#pragma once

#include "toolkit/drawing/CqvBitmap.h"

class CqvBitmapList : public CqvBitmap {
public:
    CqvBitmapList(int resourceId, int imageWidth, bool mapped = false);
    CqvBitmapList(int resourceId, int imageWidth, const CqvColor& transparentColor, bool mapped = false);
    // imageCount images side by side in the file.
    CqvBitmapList(const CqvString& fileName, int imageCount);
    CqvBitmapList(const CqvString& fileName, int imageCount, const CqvColor& transparentColor);
    explicit CqvBitmapList(const CqvBitmap& bitmap);
    CqvBitmapList& operator=(const CqvBitmap& bitmap);
    CqvBitmapList(const CqvBitmapList&) = default;
    CqvBitmapList& operator=(const CqvBitmapList&) = default;

    int GetWidth() const override { return imageWidth; }
    // 0 for a strip whose image width is not positive.
    int GetCount() const;
    int GetImageX(int index) const { return index * imageWidth; }
    void SetImageWidth(int w) { imageWidth = w; }

private:
    void WidthFromCount(int imageCount);

    int imageWidth = 0;
};
