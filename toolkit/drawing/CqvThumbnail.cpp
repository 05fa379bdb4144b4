#include "toolkit/drawing/CqvThumbnail.h"

#include "image/model/CqvImage.h"
#include "image/model/qvConvert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRgba8 = 4;

bool GivesThumbnail(int type) {
    switch (type) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
        return true;
    default:
        return false;
    }
}

int Truncated(double v) {
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

} // namespace

CqvThumbnail::CqvThumbnail() = default;

CqvThumbnail::~CqvThumbnail() = default;

void CqvThumbnail::SetRect(int left, int top, int right, int bottom) {
    rect.Set(left, top, right, bottom);
    centre = rect.CenterPoint();
}

void CqvThumbnail::SetRect(const CqvRect& r) {
    SetRect(r.left, r.top, r.right, r.bottom);
}

void CqvThumbnail::Scale(double factor) {
    SetRect(Truncated(rect.left * factor), Truncated(rect.top * factor), Truncated(rect.right * factor),
            Truncated(rect.bottom * factor));
}

bool CqvThumbnail::MakeImage(const CqvImage* source, int size, int orientation) {
    const bool own = source == nullptr;
    if (own)
        source = image.get();
    if (!source || size < 1 || !GivesThumbnail(source->GetType()))
        return false;
    const int w = source->GetWidth(), h = source->GetHeight();
    const int m = std::max(w, h);
    if (m < 1)
        return false;
    const double f = static_cast<double>(size) / m;
    // A very narrow image keeps one pixel on its short side.
    const int sw = std::max(1, static_cast<int>(std::trunc(f * w)));
    const int sh = std::max(1, static_cast<int>(std::trunc(f * h)));
    CqvImage* scaled = source->Scale(sw, sh, nullptr);
    if (!scaled)
        return false;
    if (scaled->GetType() != kRgba8 && !ConvertImage(&scaled, kRgba8)) {
        delete scaled;
        return false;
    }
    image.reset(scaled);
    if (!own)
        ApplyOrientation(orientation, false);
    return true;
}

void CqvThumbnail::ReleaseImage() {
    image.reset();
}

int CqvThumbnail::TransformOfOrientation(int code, bool inverse) {
    switch (code) {
    case 1:
        return inverse ? CqvImage::TransformTurnLeft : CqvImage::TransformTurnRight;
    case 2:
        return inverse ? CqvImage::TransformTurnRight : CqvImage::TransformTurnLeft;
    case 3:
        return CqvImage::TransformHalfTurn;
    case 4:
        return CqvImage::TransformFlipHorizontal;
    case 5:
        return CqvImage::TransformFlipVertical;
    default:
        return -1;
    }
}

bool CqvThumbnail::ApplyOrientation(int code, bool inverse) {
    const int transform = TransformOfOrientation(code, inverse);
    if (transform < 0 || !image)
        return false;
    CqvImage* turned = image->Transform(static_cast<CqvImage::EqvImageTransform>(transform));
    if (!turned)
        return false;
    image.reset(turned);
    return true;
}
