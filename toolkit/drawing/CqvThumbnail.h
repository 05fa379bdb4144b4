// One thumbnail of the film strip: its rectangle in strip units, the centre of
// that rectangle, and its small image (8-bit RGBA once made), which it owns.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"

#include <memory>

class CqvImage;

class CqvThumbnail {
public:
    CqvThumbnail();
    virtual ~CqvThumbnail();
    CqvThumbnail(const CqvThumbnail&) = delete;
    CqvThumbnail& operator=(const CqvThumbnail&) = delete;

    void SetRect(int left, int top, int right, int bottom);
    void SetRect(const CqvRect& r);
    const CqvRect& GetRect() const { return rect; }
    const CqvPoint& GetCentre() const { return centre; }
    // Each edge multiplied and truncated.
    void Scale(double factor);
    CqvImage* GetImage() const { return image.get(); }
    bool HasImage() const { return image != nullptr; }
    // Scales the source (null: the thumbnail's own image) so that its larger
    // side is size, as 8-bit RGBA, then turns a given source by the shot's
    // orientation code. False, with nothing changed, for a missing source or
    // a pixel type that gives no thumbnail.
    bool MakeImage(const CqvImage* source, int size, int orientation);
    void ReleaseImage();
    // Shot orientation codes 1 to 5; false and nothing done for other codes
    // or without an image.
    bool ApplyOrientation(int code, bool inverse);
    // The image transform of a shot orientation code, -1 for none.
    static int TransformOfOrientation(int code, bool inverse);

private:
    CqvRect rect;
    CqvPoint centre;
    std::unique_ptr<CqvImage> image;
};
