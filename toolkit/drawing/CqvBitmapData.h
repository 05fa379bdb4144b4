// The shared data of bitmap handles: the platform bitmap, an image read from a
// file or copied from the bitmap, the transparent colour and a look-and-feel
// colour id remembered with the bitmap.
#pragma once

#include "foundation/core/CqvSharedObject.h"
#include "image/model/CqvColor.h"

class CqvImage;
class QImage;

class CqvBitmapData : public CqvSharedObject {
public:
    CqvBitmapData() = default;
    ~CqvBitmapData() override;
    CqvBitmapData(const CqvBitmapData&) = delete;
    CqvBitmapData& operator=(const CqvBitmapData&) = delete;

    CqvColor transparentColor{0, 0, 0};
    QImage* handle = nullptr;  // owned, may be null
    CqvImage* image = nullptr; // owned, may be null
    int colorId = -1;
};
