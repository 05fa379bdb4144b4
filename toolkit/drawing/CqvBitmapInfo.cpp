/*
 * Turns a picture description into a bitmap. CreateBitmap tries the sources in a fixed order: a
 * file name wins over a mask, and a mask over the plain resource. Within each, index -1 makes a
 * single bitmap and another index a strip. A colour id other than -1 replaces the transparent
 * colour, both in GetColor and in the cache key.
 */
#include "toolkit/drawing/CqvBitmapInfo.h"

#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"
#include "toolkit/drawing/CqvBitmapList.h"

#include <memory>
#include <new>

CqvBitmapInfo::CqvBitmapInfo(int res, int w, int i, int mask)
    : index(i), resourceId(res), imageWidth(w), maskResourceId(mask) {}

// Taking a colour turns the flag on. The flag is needed because the default colour, black, is also
// a valid transparent colour.
CqvBitmapInfo::CqvBitmapInfo(int res, const CqvColor& c, int w, int i)
    : index(i), resourceId(res), imageWidth(w), transparent(1), transparentColor(c) {}

CqvBitmapInfo::CqvBitmapInfo(int res, const CqvString& file, const CqvColor& c, int w, int i)
    : index(i), resourceId(res), imageWidth(w), transparent(1), fileName(file), transparentColor(c) {}

CqvBitmapInfo::CqvBitmapInfo(int res, const CqvString& file, int w, int i, const CqvString& alt)
    : index(i), resourceId(res), imageWidth(w), fileName(file), altName(alt) {}

CqvColor CqvBitmapInfo::GetColor() const {
    if (colorId == -1)
        return transparentColor;
    CqvColor c(0, 0, 0);
    ClfLookAndFeelHandler::GetSysColor(colorId, c);
    return c;
}

// Packed colours end at 0xFFFFFF, so the offset keeps colour ids from 0 up apart from them. Red
// 255, green 128, blue 0 gives 33023; colour id 5 gives 16777221. File name, index, width and mask
// are not part of the key.
std::pair<int, int> CqvBitmapInfo::GetCacheKey() const {
    if (colorId != -1)
        return {resourceId, colorId + 0x1000000};
    return {resourceId, transparentColor.blue * 65536 + transparentColor.green * 256 + transparentColor.red};
}

// Covers each data member, so a new one has to be added here too.
bool CqvBitmapInfo::operator==(const CqvBitmapInfo& o) const {
    return index == o.index && resourceId == o.resourceId && imageWidth == o.imageWidth &&
           transparent == o.transparent && fileName == o.fileName && altName == o.altName &&
           maskResourceId == o.maskResourceId && transparentColor.red == o.transparentColor.red &&
           transparentColor.green == o.transparentColor.green &&
           transparentColor.blue == o.transparentColor.blue && colorId == o.colorId &&
           bitmapColorId == o.bitmapColorId;
}

CqvBitmap* CqvBitmapInfo::CreateBitmap() {
    try {
        if (!fileName.IsEmpty()) {
            if (index == -1)
                return transparent ? new CqvBitmap(fileName, transparentColor) : new CqvBitmap(fileName);
            auto* list = transparent ? new CqvBitmapList(fileName, imageWidth, transparentColor)
                                     : new CqvBitmapList(fileName, imageWidth);
            const int total = list->GetTotalWidth();
            const int count = imageWidth;
            imageWidth = (count > 0 && total > 0) ? total / count : 0;
            list->SetImageWidth(imageWidth);
            return list;
        }
        if (maskResourceId != -1) {
            // Owned here until the end, so an exception halfway frees both.
            std::unique_ptr<CqvBitmap> image, mask;
            if (index == -1) {
                image = std::make_unique<CqvBitmap>(resourceId, false);
                mask = std::make_unique<CqvBitmap>(maskResourceId, false);
            } else {
                image = std::make_unique<CqvBitmapList>(resourceId, imageWidth, false);
                mask = std::make_unique<CqvBitmapList>(maskResourceId, imageWidth, false);
            }
            // Loading a resource fills only the handle, while ComposeWithMask reads images, so
            // both pictures are converted first.
            image->MakeImage();
            mask->MakeImage();
            image->SetColorId(bitmapColorId);
            image->ComposeWithMask(*mask, GetColor());
            // The caller gets the blended picture; the mask is destroyed on return.
            return image.release();
        }
        if (index == -1)
            return transparent ? new CqvBitmap(resourceId, transparentColor, false)
                               : new CqvBitmap(resourceId, false);
        return transparent ? new CqvBitmapList(resourceId, imageWidth, transparentColor, false)
                           : new CqvBitmapList(resourceId, imageWidth, false);
    } catch (const std::bad_alloc&) {
        // Only exhausted memory gives null. A resource or file that cannot be loaded still gives
        // an object, just without a picture.
        return nullptr;
    }
}
