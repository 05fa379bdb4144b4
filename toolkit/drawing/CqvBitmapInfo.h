// Where a widget picture comes from: a resource or an image file, a strip
// index, a transparent colour, an alpha mask and a look-and-feel colour. It
// makes the bitmap when asked.
#pragma once

#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"

#include <utility>

class CqvBitmap;

class CqvBitmapInfo {
public:
    CqvBitmapInfo() = default;
    // Not transparent.
    CqvBitmapInfo(int resourceId, int imageWidth, int index = -1, int maskResourceId = -1);
    // Transparent.
    CqvBitmapInfo(int resourceId, const CqvColor& transparentColor, int imageWidth, int index);
    // Transparent, read from the file.
    CqvBitmapInfo(int resourceId, const CqvString& fileName, const CqvColor& transparentColor, int imageWidth,
                  int index);
    // Not transparent, read from the file.
    CqvBitmapInfo(int resourceId, const CqvString& fileName, int imageWidth, int index,
                  const CqvString& altName);
    CqvBitmapInfo(const CqvBitmapInfo&) = default;
    CqvBitmapInfo& operator=(const CqvBitmapInfo&) = default;
    virtual ~CqvBitmapInfo() = default;

    // A new CqvBitmap (index -1) or CqvBitmapList that the caller owns; null
    // when memory runs out.
    CqvBitmap* CreateBitmap();
    void SetColorId(int id) { colorId = id; }
    void SetBitmapColorId(int id) { bitmapColorId = id; }
    // The transparent colour, or the look-and-feel colour of the colour id.
    CqvColor GetColor() const;
    // (resource id, colour key): the colour as blue * 65536 + green * 256 +
    // red, or the colour id + 0x1000000.
    std::pair<int, int> GetCacheKey() const;

    bool operator==(const CqvBitmapInfo& o) const;
    bool operator!=(const CqvBitmapInfo& o) const { return !(*this == o); }

    int index = -1;
    int resourceId = -1;
    int imageWidth = -1;
    int transparent = 0;
    CqvString fileName;
    CqvString altName;
    int maskResourceId = -1;
    CqvColor transparentColor{0, 0, 0};
    int colorId = -1;
    int bitmapColorId = -1;
};
