// A handle to a shared bitmap: a program resource (optionally colour-mapped to
// the button colours) or an image file. Copies share the data. A bitmap that
// could not be loaded has neither bitmap nor image and measures -1.
#pragma once

#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"

class CqvBitmapData;

class CqvBitmap {
public:
    CqvBitmap();
    CqvBitmap(int resourceId, bool mapped);
    CqvBitmap(int resourceId, const CqvColor& transparentColor, bool mapped);
    explicit CqvBitmap(const CqvString& fileName);
    CqvBitmap(const CqvString& fileName, const CqvColor& transparentColor);
    CqvBitmap(const CqvBitmap& other);
    CqvBitmap& operator=(const CqvBitmap& other);
    virtual ~CqvBitmap();

    virtual int GetWidth() const;
    int GetHeight() const;
    // The width of the whole bitmap, whatever a strip says.
    int GetTotalWidth() const { return CqvBitmap::GetWidth(); }

    // A 24-bit colour image with the bitmap's pixels, kept beside the bitmap.
    void MakeImage();
    // Blends the image onto colour c by the mask image's pixels (white keeps
    // the image, black gives c). Nothing unless both images are 24-bit colour.
    void ComposeWithMask(const CqvBitmap& mask, const CqvColor& c);
    void SetColorId(int colorId);

    CqvBitmapData* GetData() const { return data; }

private:
    void LoadResource(int resourceId, bool mapped);
    void LoadFile(const CqvString& fileName);

protected:
    CqvBitmapData* data = nullptr;
};
