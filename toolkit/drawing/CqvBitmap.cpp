/*
 * Keeps a bitmap as a reference-counted CqvBitmapData that copied handles share. A resource is
 * decoded into the data's handle, a file into its image, and the size methods ask the handle
 * first. MakeImage copies the handle's pixels into an image, which ComposeWithMask then blends in
 * place, so a resource bitmap needs the first call before the second. No method here detaches the
 * data, so a change through one handle shows in its copies.
 */
#include "toolkit/drawing/CqvBitmap.h"

#include "toolkit/drawing/CqvBitmapData.h"

#include "image/files/CqvImageLoader.h"
#include "image/model/CqvImageT.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/pfSystemMetrics.h"

#include <QImage>

#include <algorithm>

namespace {

// Takes the one reference that the new handle's destructor or assignment later gives back.
CqvBitmapData* NewData() {
    auto* data = new CqvBitmapData;
    data->Retain();
    return data;
}

QRgb MapButtonColour(QRgb c) {
    // The default map of button pictures onto the current system colours.
    const QRgb rgb = c & 0xFFFFFFu;
    int index = -1;
    if (rgb == 0x000000u)
        index = COLOR_BTNTEXT;
    else if (rgb == 0x808080u)
        index = COLOR_BTNSHADOW;
    else if (rgb == 0xC0C0C0u)
        index = COLOR_BTNFACE;
    else if (rgb == 0xFFFFFFu)
        index = COLOR_BTNHIGHLIGHT;
    // Colours outside the table pass through unchanged, with their alpha.
    if (index < 0)
        return c;
    const COLORREF s = pfGetSysColor(index);
    return qRgb(pfGetRValue(s), pfGetGValue(s), pfGetBValue(s));
}

} // namespace

CqvBitmap::CqvBitmap() : data(NewData()) {}

CqvBitmap::CqvBitmap(int resourceId, bool mapped) : data(NewData()) {
    LoadResource(resourceId, mapped);
}

CqvBitmap::CqvBitmap(int resourceId, const CqvColor& transparentColor, bool mapped) : data(NewData()) {
    // Set before loading, so the colour is kept even when nothing can be loaded.
    data->transparentColor = transparentColor;
    LoadResource(resourceId, mapped);
}

CqvBitmap::CqvBitmap(const CqvString& fileName) : data(NewData()) {
    LoadFile(fileName);
}

CqvBitmap::CqvBitmap(const CqvString& fileName, const CqvColor& transparentColor) : data(NewData()) {
    data->transparentColor = transparentColor;
    LoadFile(fileName);
}

CqvBitmap::CqvBitmap(const CqvBitmap& other) : data(other.data) {
    data->Retain();
}

CqvBitmap& CqvBitmap::operator=(const CqvBitmap& other) {
    if (data != other.data) {
        // Retain comes before Release, so the incoming data is held before the old data is let go.
        // Handles that already share data, self-assignment included, skip both.
        other.data->Retain();
        data->Release();
        data = other.data;
    }
    return *this;
}

CqvBitmap::~CqvBitmap() {
    data->Release();
}

// An unknown id or a failed image allocation leaves the handle null.
void CqvBitmap::LoadResource(int resourceId, bool mapped) {
    const CpfResourceBitmap* resource = CpfResourceTable::FindBitmap(resourceId);
    if (!resource)
        return;
    auto image = std::make_unique<QImage>(resource->width, resource->height, QImage::Format_RGB32);
    if (image->isNull())
        return;
    // Pixels lie three bytes each, blue first, with no padding between rows, so p simply runs on
    // from one row to the next.
    const std::uint8_t* p = resource->bgr.data();
    for (int y = 0; y < resource->height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < resource->width; ++x, p += 3) {
            const QRgb c = qRgb(p[2], p[1], p[0]);
            row[x] = mapped ? MapButtonColour(c) : c;
        }
    }
    // Ownership passes to the shared data, whose destructor deletes the image.
    data->handle = image.release();
}

void CqvBitmap::LoadFile(const CqvString& fileName) {
    CqvImageLoader loader;
    data->image = loader.Load(fileName);
}

int CqvBitmap::GetWidth() const {
    if (data->handle)
        return data->handle->width();
    if (data->image)
        return data->image->GetWidth();
    return -1;
}

int CqvBitmap::GetHeight() const {
    if (data->handle)
        return data->handle->height();
    if (data->image)
        return data->image->GetHeight();
    return -1;
}

// A bitmap read from a file has no handle, so its image stays as it is. Otherwise the new image is
// filled completely before it replaces the old one.
void CqvBitmap::MakeImage() {
    if (!data->handle)
        return;
    const QImage& h = *data->handle;
    auto* image = new CqvImageT<CqvColor>(h.width(), h.height(), false);
    for (int y = 0; y < h.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(h.constScanLine(y));
        CqvColor* dst = (*image)[y];
        for (int x = 0; x < h.width(); ++x)
            dst[x] =
                CqvColor(static_cast<unsigned char>(qRed(src[x])), static_cast<unsigned char>(qGreen(src[x])),
                         static_cast<unsigned char>(qBlue(src[x])));
    }
    delete data->image;
    data->image = image;
}

// Changes only the image; the handle keeps its unblended pixels. A missing image on either side
// fails the cast and ends the call.
void CqvBitmap::ComposeWithMask(const CqvBitmap& mask, const CqvColor& c) {
    auto* image = dynamic_cast<CqvImageT<CqvColor>*>(data->image);
    const auto* maskImage = dynamic_cast<const CqvImageT<CqvColor>*>(mask.data->image);
    if (!image || !maskImage || image->GetType() != CqvColor::kTypeCode ||
        maskImage->GetType() != CqvColor::kTypeCode)
        return;
    // Only where the mask has a pixel: a smaller mask leaves the rest alone.
    const int h = std::min(image->GetHeight(), maskImage->GetHeight());
    const int w = std::min(image->GetWidth(), maskImage->GetWidth());
    for (int y = 0; y < h; ++y) {
        CqvColor* row = (*image)[y];
        const CqvColor* m = (*maskImage)[y];
        for (int x = 0; x < w; ++x) {
            // The mask is a separate weight for each channel, and the two weights add up to 256,
            // so the result stays within 0-255. Image 200, mask 128 and colour 100 give (25600 +
            // 12800) / 256 = 150; mask 0 gives exactly c.
            row[x].blue =
                static_cast<unsigned char>((row[x].blue * m[x].blue + (256 - m[x].blue) * c.blue) / 256);
            row[x].green =
                static_cast<unsigned char>((row[x].green * m[x].green + (256 - m[x].green) * c.green) / 256);
            row[x].red = static_cast<unsigned char>((row[x].red * m[x].red + (256 - m[x].red) * c.red) / 256);
        }
    }
}

void CqvBitmap::SetColorId(int colorId) {
    data->colorId = colorId;
}
