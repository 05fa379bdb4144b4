/*
 * Shows an image at a zoom held in two values: the requested zoom, which takes steps and factors
 * unrounded, and the quantised zoom, which drawing and coordinate conversion use. Most zoom
 * changes store the image point under the view centre, change the request, quantise and clamp it,
 * then renew the scroll range and scroll that point back. Logical coordinates are zoomed image
 * pixels; ClientToLogical and SetDC apply the same centring offset, so hits and drawing agree.
 */
#include "toolkit/views/CqvImage2DView.h"

#include "toolkit/drawing/Cqv2DDraw.h"

#include "image/model/CqvImage.h"
#include "platform/gfx/CpfDC.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kFitCommand = 0;
constexpr std::int32_t kResetCommand = 1;

} // namespace

CqvImage2DView::CqvImage2DView() = default;

CqvImage2DView::~CqvImage2DView() {
    // The view never owns its image.
    Detach();
}

// Derives the zoom from the request and leaves the request alone, so that small factors add up.
// Rounded, 2.4 gives 2 and 2.5 gives 3; below 1, 0.43 gives 20 * 0.43 + 0.5 = 9.1, so 9 steps or
// 0.45. Exact cuts off instead and gives 0.40, which suits a fit.
bool CqvImage2DView::QuantiseZoom(bool exact) {
    const double r = exact ? 0.0 : 0.5;
    const double previous = zoom;
    if (requestedZoom >= 1.0)
        zoom = std::trunc(requestedZoom + r);
    else
        zoom = std::trunc(20.0 * requestedZoom + r) * 0.05;
    return zoom != previous;
}

void CqvImage2DView::SetImage(CqvImage* shown) {
    image = shown;
    // The zoom is kept from the previous image. A null image gives a scroll extent of 0 by 0.
    UpdateScrollSize();
}

void CqvImage2DView::GetZoomedImageSize(int& width, int& height) const {
    width = height = 0;
    if (!image)
        return;
    // Zoom is bounded, so the products fit; they are clamped all the same.
    const auto side = [this](int n) {
        const double v = std::trunc(n * zoom);
        return static_cast<int>(std::clamp(v, 0.0, double(kMaxCoordinate)));
    };
    width = side(image->GetWidth());
    height = side(image->GetHeight());
}

void CqvImage2DView::ImageToView(double& x, double& y) const {
    x *= zoom;
    y *= zoom;
}

void CqvImage2DView::ViewToImage(double& x, double& y) const {
    // A zoom of 0 (a limit below one pixel per image side) maps nothing.
    if (!(zoom > 0.0))
        return;
    x *= 1.0 / zoom;
    y *= 1.0 / zoom;
}

CqvPoint CqvImage2DView::GetCentringOffset() const {
    CqvPoint offset(0, 0);
    if (!centreSmallImage)
        return offset;
    int w = 0, h = 0;
    GetZoomedImageSize(w, h);
    CqvRect content;
    GetContentRect(content);
    // Each axis is centred by itself: 300 zoomed pixels in a content width of 500 give an offset
    // of 100, while a side that fills the content keeps 0. A size of 0 means there is nothing to
    // centre.
    if (w != 0 && w < content.Width())
        offset.x = (content.Width() - w) / 2;
    if (h != 0 && h < content.Height())
        offset.y = (content.Height() - h) / 2;
    return offset;
}

void CqvImage2DView::ClientToLogical(CqvPoint& point) const {
    CqvPane::ClientToLogical(point);
    const CqvPoint offset = GetCentringOffset();
    point.x -= offset.x;
    point.y -= offset.y;
}

// Must run before the zoom changes, since ViewToImage divides by the current zoom. The point is
// kept in image pixels, which a new zoom leaves valid.
void CqvImage2DView::StoreViewCentre() {
    CqvRect content;
    GetContentRect(content);
    CqvPoint centre(content.left + content.Width() / 2, content.top + content.Height() / 2);
    ClientToLogical(centre);
    double x = centre.x, y = centre.y;
    ViewToImage(x, y);
    viewCentreX = x;
    viewCentreY = y;
}

void CqvImage2DView::ClampZoom() {
    // The request is set back together with the zoom; otherwise it would run on past the limit and
    // the following steps would have to work it off first.
    if (zoom < minZoom)
        requestedZoom = zoom = minZoom;
    if (zoom > maxZoom)
        requestedZoom = zoom = maxZoom;
    if (!image)
        return;
    const std::int64_t m = std::max(image->GetWidth(), image->GetHeight());
    if (m <= 0)
        return;
    // In 64 bits, so no zoomed side overflows before the test.
    const auto zoomed = static_cast<std::int64_t>(std::trunc(static_cast<double>(m) * zoom));
    if (zoomed > maxCoordinate) {
        // The division is in whole numbers: a side of 1000 under a limit of 2500 brings a zoom of
        // 3 down to 2.
        requestedZoom = static_cast<double>(maxCoordinate / m);
        QuantiseZoom(true);
    }
}

void CqvImage2DView::UpdateScrollSize() {
    int w = 0, h = 0;
    GetZoomedImageSize(w, h);
    SetExtent(w, h);
}

void CqvImage2DView::ScrollToCentre(int x, int y) {
    CqvRect content;
    GetContentRect(content);
    SetScrollPositions(CqvPoint(x - content.Width() / 2, y - content.Height() / 2));
}

void CqvImage2DView::CentreOnImagePoint(double x, double y) {
    ImageToView(x, y);
    ScrollToCentre(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
}

void CqvImage2DView::UpdateAndCentre(double x, double y) {
    // The extent comes first, so that the scroll position is set against the range of the new
    // zoom.
    UpdateScrollSize();
    CentreOnImagePoint(x, y);
}

void CqvImage2DView::ZoomInStep() {
    StoreViewCentre();
    // The two step tests differ at exactly 1: zooming in from there goes to 2, zooming out goes to
    // 0.95.
    requestedZoom += zoom >= 1.0 ? 1.0 : 0.05;
    QuantiseZoom(false);
    ClampZoom();
    UpdateAndCentre(viewCentreX, viewCentreY);
    Invalidate();
}

void CqvImage2DView::ZoomOutStep() {
    StoreViewCentre();
    requestedZoom -= zoom > 1.0 ? 1.0 : 0.05;
    QuantiseZoom(false);
    ClampZoom();
    UpdateAndCentre(viewCentreX, viewCentreY);
    Invalidate();
}

void CqvImage2DView::ZoomBy(double factor) {
    StoreViewCentre();
    requestedZoom *= factor;
    // While the quantised zoom stays the same, only the request moves. From 1, a factor of 1.1
    // shows nothing for four calls and gives 2 on the fifth, when the request reaches 1.61.
    if (QuantiseZoom(false)) {
        ClampZoom();
        UpdateAndCentre(viewCentreX, viewCentreY);
    }
}

void CqvImage2DView::ZoomByDrag(int dx, int dy) {
    // The longer movement counts, the vertical one on a tie. A drag of 10 across and 20 up gives
    // -20, a factor of 0.8.
    const int d = std::abs(dy) >= std::abs(dx) ? dy : dx;
    ZoomBy(1.0 + 0.01 * d);
}

void CqvImage2DView::CentreImage() {
    if (!image)
        return;
    UpdateAndCentre(image->GetWidth() / 2, image->GetHeight() / 2);
}

void CqvImage2DView::FitImage() {
    if (!image || image->GetWidth() < 1 || image->GetHeight() < 1)
        return;
    CqvRect content;
    GetContentRect(content);
    const double rw = double(content.Width()) / image->GetWidth();
    const double rh = double(content.Height()) / image->GetHeight();
    // The smaller ratio lets both sides fit: an image of 1000 by 500 in a content of 500 by 400
    // gives 0.5 and 0.8, so 0.5. It replaces the request instead of multiplying it.
    requestedZoom = rh > rw ? rw : rh;
    if (QuantiseZoom(true)) {
        ClampZoom();
        UpdateScrollSize();
        Invalidate();
    }
}

void CqvImage2DView::FitHeight() {
    if (!image || image->GetWidth() < 1 || image->GetHeight() < 1)
        return;
    CqvRect content;
    GetContentRect(content);
    requestedZoom = double(content.Height()) / image->GetHeight();
    if (QuantiseZoom(true)) {
        ClampZoom();
        UpdateScrollSize();
        Invalidate();
    }
}

void CqvImage2DView::ResetZoom() {
    StoreViewCentre();
    requestedZoom = zoom = 1.0;
    UpdateAndCentre(viewCentreX, viewCentreY);
    Invalidate();
}

void CqvImage2DView::ZoomToRect(const CqvRect& rect) {
    CqvRect r = rect;
    r.Normalize();
    const int w = r.Width(), h = r.Height();
    if (w <= 0 || h <= 0)
        return;
    // The centre of the rectangle takes the place of the stored view centre, and is converted
    // while the old zoom still holds.
    double x = r.left + w / 2, y = r.top + h / 2;
    ViewToImage(x, y);
    viewCentreX = x;
    viewCentreY = y;
    CqvRect content;
    GetContentRect(content);
    const double rw = double(content.Width()) / w;
    const double rh = double(content.Height()) / h;
    // The rectangle is already in zoomed pixels, so the ratio multiplies the request. A rectangle
    // of 200 by 100 in a content of 800 by 600 gives 4 and 6, and the smaller is used.
    requestedZoom *= rh > rw ? rw : rh;
    if (QuantiseZoom(false)) {
        ClampZoom();
        UpdateAndCentre(viewCentreX, viewCentreY);
    }
}

void CqvImage2DView::UpdateArea(const CqvRect& rect) {
    ZoomToRect(rect);
}

void CqvImage2DView::SetDC(CpfDC* dc) {
    Cgd2DWidget::SetDC(dc);
    if (!dc)
        return;
    const CqvPoint offset = GetCentringOffset();
    // Shifts the origin by what ClientToLogical subtracts, so that drawing at logical (0, 0) lands
    // on the corner of the centred image.
    if (offset.x != 0 || offset.y != 0)
        dc->SetViewportOrg(dc->GetViewportOrg() + QPoint(offset.x, offset.y));
}

void CqvImage2DView::PaintBackground(const CqvRect& rect) {
    int w = 0, h = 0;
    GetZoomedImageSize(w, h);
    if (rect.left >= 0 && rect.top >= 0 && rect.right <= w && rect.bottom <= h)
        return;
    // The bands of the rectangle that the image leaves free.
    Cqv2DDraw* draw = GetDraw();
    const CqvColor back = draw->GetBackColor();
    // Both in the same logical coordinates; the draw adds the frame.
    const CqvRect picture(0, 0, w, h);
    const auto fill = [&](int l, int t, int r, int b) {
        if (r > l && b > t)
            draw->FillSolidRect(CqvRect(l, t, r, b), back);
    };
    // Upper and lower bands take the full width, the side bands just the height between them, so
    // nothing is filled twice. For a rectangle from (-50, -20) to (250, 180) and a picture of 200
    // by 150, the sides run from 0 to 150 and cover -50 to 0 and 200 to 250.
    fill(rect.left, rect.top, rect.right, std::min(rect.bottom, picture.top));
    fill(rect.left, std::max(rect.top, picture.bottom), rect.right, rect.bottom);
    const int top = std::max(rect.top, picture.top), bottom = std::min(rect.bottom, picture.bottom);
    fill(rect.left, top, std::min(rect.right, picture.left), bottom);
    fill(std::max(rect.left, picture.right), top, rect.right, bottom);
}

void CqvImage2DView::DrawImage(Cqv2DDraw* draw) {
    if (!draw || !image)
        return;
    CqvRect visible;
    GetContentRect(visible);
    ClientToLogicalRect(visible);
    draw->DrawImageZoomed(zoom, visible, image);
}

void CqvImage2DView::PaintContent(Cqv2DDraw* draw) {
    Cgd2DWidget::PaintContent(draw);
    DrawImage(draw);
}

void CqvImage2DView::Paint(Cqv2DDraw* draw) {
    Cgd2DWidget::Paint(draw);
    DrawImage(draw);
}

bool CqvImage2DView::ExecuteCommand(std::int32_t commandId, std::int32_t) {
    if (commandId == kFitCommand) {
        FitImage();
        return true;
    }
    if (commandId == kResetCommand) {
        ResetZoom();
        return true;
    }
    return false;
}

bool CqvImage2DView::UpdateCommand(std::int32_t commandId, std::int32_t) {
    if (commandId != kFitCommand && commandId != kResetCommand)
        return false;
    EnableCommand(true);
    return true;
}
