/*
 * Draws an image enlarged round one image point in a window of its own and lets a held button pan
 * that point. SetZoom, SetPoint and SetImage store state and can ask for a repaint; PaintContent
 * then draws and records which image part went to which window part, and ImageToView maps by that
 * record. A press makes a pan tool, which drag and release reach through WithPanTool. The image is
 * borrowed and must stay alive while it is set here, whereas the two pictures are owned copies.
 */
#include "toolkit/views/Cgd2DMagnifier.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/views/CqvMagnifierTool.h"

#include "image/model/CqvImage.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

const bool g_registered =
    CpfClassRegistry<CgdWidget>::GetInstance().Register<Cgd2DMagnifier>("Cgd2DMagnifier");

const CqvColor kPictureKey(0, 128, 128);

// A truncated pixel coordinate, kept far inside the int range.
int Pixel(double v) {
    // NaN passes through std::clamp unchanged, and casting it to int is undefined, so it is caught
    // first.
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -1.0e9, 1.0e9));
}

std::unique_ptr<CqvBitmapInfo> Picture(int resourceId) {
    return std::make_unique<CqvBitmapInfo>(resourceId, kPictureKey, -1, -1);
}

bool HasArea(const CqvRect& r) {
    return r.Width() != 0 && r.Height() != 0;
}

int ScreenWidth() {
    return ClfLookAndFeelHandler::GetMetric(11);
}

int ScreenHeight() {
    return ClfLookAndFeelHandler::GetMetric(12);
}

// v clamped to low .. high, and to low when the range is empty.
int ClampTo(int v, int low, int high) {
    return std::max(low, std::min(v, high));
}

std::string Format(const char* format, double a, double b) {
    // The first call only measures. The buffer gets one more byte for the terminating null, which
    // the resize then cuts off.
    const int n = std::snprintf(nullptr, 0, format, a, b);
    if (n <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, a, b);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace

Cgd2DMagnifier::Cgd2DMagnifier() : crossPicture(Picture(kCrossPicture)), zoomPicture(Picture(kZoomPicture)) {
    (void)g_registered;
}

Cgd2DMagnifier::~Cgd2DMagnifier() {
    Detach();
}

template <class F> void Cgd2DMagnifier::WithPanTool(F call) {
    if (!panTool)
        return;
    CqvMagnifierTool* tool = panTool.get();
    // The count covers nested calls. While it is above zero, DropPanTool parks the tool in
    // retiredPanTool, so the object whose handler is running outlives the call; the outermost
    // return frees it.
    ++panCalls;
    call(*tool);
    --panCalls;
    if (panCalls == 0)
        retiredPanTool.reset();
}

void Cgd2DMagnifier::DropPanTool() {
    if (!panTool)
        return;
    // A tool whose own handler is running goes once that handler returns.
    if (panCalls > 0)
        retiredPanTool = std::move(panTool);
    else
        panTool.reset();
}

bool Cgd2DMagnifier::CreateMagnifier(CbnWnd* parentWindow, const CqvRect& rect, double newZoom,
                                     const CqvPoint2d& newPoint, const CqvImage* shown, bool follow,
                                     const CqvString& title) {
    followPointer = follow;
    const int w = rect.Width(), h = rect.Height();
    int left = rect.left, top = rect.top;
    // When following, only the rectangle's size counts. A 200 wide window for a point at x 60
    // would start at -40 and is held to 0; SetPoint below then moves the window to the pointer.
    if (follow) {
        left = std::max(0, Pixel(newPoint.x) - w / 2);
        top = std::max(0, Pixel(newPoint.y) - h / 2);
    }
    left = ClampTo(left, 0, ScreenWidth() - w);
    top = ClampTo(top, 0, ScreenHeight() - h);
    // A top-level window of its own; the owner stays the parent's window.
    (void)parentWindow;
    if (GetWnd() || !CreateWidgetIn(kVisible, nullptr, title, CqvRect(left, top, left + w, top + h), 0))
        return false;
    GetWnd()->SetStyle(GetWnd()->GetStyle() | WS_POPUP);
    SetZoom(newZoom, false);
    // This comes after the window is made, since SetPoint moves the window only if there is one.
    // With an image given, the repaint is left to SetImage.
    SetPoint(newPoint, shown == nullptr);
    if (shown)
        SetImage(shown, true);
    open = true;
    return true;
}

void Cgd2DMagnifier::SetZoom(double z, bool redraw) {
    zoom = z;
    if (redraw)
        Invalidate();
}

void Cgd2DMagnifier::SetImage(const CqvImage* shown, bool redraw) {
    image = shown;
    if (redraw)
        Invalidate();
}

void Cgd2DMagnifier::SetPoint(const CqvPoint2d& p, bool redraw) {
    point = p;
    if (followPointer && GetWnd()) {
        // The window is centred on the pointer, not on the image point: a pointer at x 500 puts a
        // 200 wide client at 400, and one at x 30 gives 0 instead of -70.
        const POINT pointer = CpfInputState::GetInstance().GetCursorPos();
        const CqvSize client = GetSize();
        const int left = ClampTo(pointer.x - client.width / 2, 0, ScreenWidth() - client.width);
        const int top = ClampTo(pointer.y - client.height / 2, 0, ScreenHeight() - client.height);
        MoveTo(left, top, false);
    }
    if (redraw)
        Invalidate();
}

void Cgd2DMagnifier::SetShowCross(bool on) {
    if (on == showCross)
        return;
    showCross = on;
    if (IsVisible())
        RedrawNow(nullptr);
}

void Cgd2DMagnifier::SetShowZoom(bool on) {
    if (on == showZoom)
        return;
    showZoom = on;
    if (IsVisible())
        RedrawNow(nullptr);
}

void Cgd2DMagnifier::SetShowPosition(bool on) {
    if (on == showPosition)
        return;
    showPosition = on;
    if (IsVisible())
        RedrawNow(nullptr);
}

void Cgd2DMagnifier::SetCrossPicture(const CqvBitmapInfo* picture, bool redraw) {
    // The copy is finished before the old picture is released, so the pointer from GetCrossPicture
    // may be passed back in.
    crossPicture = picture ? std::make_unique<CqvBitmapInfo>(*picture) : nullptr;
    if (redraw && IsVisible() && showCross)
        RedrawNow(nullptr);
}

void Cgd2DMagnifier::SetZoomPicture(const CqvBitmapInfo* picture, bool redraw) {
    zoomPicture = picture ? std::make_unique<CqvBitmapInfo>(*picture) : nullptr;
    if (redraw && IsVisible() && showZoom)
        RedrawNow(nullptr);
}

void Cgd2DMagnifier::UseDefaultCross(bool redraw) {
    // The temporary picture lives until the call returns, which is enough because SetCrossPicture
    // copies it.
    SetCrossPicture(Picture(kCrossPicture).get(), redraw);
}

void Cgd2DMagnifier::UseAlternateCross(bool redraw) {
    SetCrossPicture(Picture(kAlternateCrossPicture).get(), redraw);
}

void Cgd2DMagnifier::UseDefaultZoomPicture(bool redraw) {
    SetZoomPicture(Picture(kZoomPicture).get(), redraw);
}

CqvPoint Cgd2DMagnifier::ImageToView(const CqvPoint2d& p) const {
    // Before the first paint, or after one without an image, the rectangles are empty. The point
    // is then returned unscaled, which also avoids a division by zero.
    if (!HasArea(sourceRect) || !HasArea(targetRect))
        return CqvPoint(Pixel(p.x), Pixel(p.y));
    // The last paint's rectangles are used, so a new zoom or point shows here only after a
    // repaint. With source 40 to 60 and target 0 to 200, x 50 maps to 100.
    const double x = (p.x - sourceRect.left) / (sourceRect.right - sourceRect.left) *
                         (targetRect.right - targetRect.left) +
                     targetRect.left;
    const double y =
        (p.y - sourceRect.top) / (sourceRect.bottom - sourceRect.top) * (targetRect.bottom - targetRect.top) +
        targetRect.top;
    return CqvPoint(Pixel(x), Pixel(y));
}

void Cgd2DMagnifier::Close() {
    open = false;
    image = nullptr;
    // Close may be called from the pan tool's own handler; the tool is then parked and not deleted
    // at once.
    DropPanTool();
    Deactivate();
    DestroyWidget();
}

void Cgd2DMagnifier::ScrollBy(CqvPoint offset) {
    // A zoom of no size maps no pixel to the image.
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return;
    // The offset is in window pixels and the point in image pixels: at zoom 4 an offset of 20
    // moves the point by 5.
    CqvPoint2d moved(point.x + offset.x / zoom, point.y + offset.y / zoom);
    if (image) {
        moved.x = std::clamp(moved.x, 0.0, static_cast<double>(image->GetWidth()));
        moved.y = std::clamp(moved.y, 0.0, static_cast<double>(image->GetHeight()));
    }
    // The hook runs before the point is stored, so GetPoint still gives the old one inside it.
    if (reportMoves)
        OnPointMoved(moved);
    SetPoint(moved, true);
}

CqvPoint Cgd2DMagnifier::Centre(const CqvRect& client) const {
    return CqvPoint(Pixel((client.left + client.right) * 0.5), Pixel((client.top + client.bottom) * 0.5));
}

void Cgd2DMagnifier::DrawImage(Cqv2DDraw* draw, const CqvRect& client) {
    if (!image)
        return;
    const double W = image->GetWidth(), H = image->GetHeight(), Z = zoom;
    const double cw = client.Width(), ch = client.Height();
    const double cx = (client.left + client.right) * 0.5, cy = (client.top + client.bottom) * 0.5;
    // The window's area in zoomed image pixels. For a 100 pixel wide image at zoom 4, a 200 wide
    // client and point x 50, it runs from 100 to 300 of 400.
    CqvRect view(Pixel(Z * point.x - cw * 0.5), Pixel(Z * point.y - ch * 0.5), Pixel(Z * point.x + cw * 0.5),
                 Pixel(Z * point.y + ch * 0.5));
    CqvRect source, target;
    if (view.Width() < Z * W || view.Height() < Z * H) {
        // Clipping to the image leaves a margin near an edge: with point x 10 in that example, the
        // left side goes from -60 to 0 and the target starts at 60.
        view.left = std::max(view.left, 0);
        view.top = std::max(view.top, 0);
        view.right = std::min(view.right, Pixel(Z * W));
        view.bottom = std::min(view.bottom, Pixel(Z * H));
        // The added 1 takes in the last, partly visible image pixel. The example gives source 25
        // to 76 and target 0 to 204, slightly past the client.
        source = CqvRect(Pixel(view.left / Z), Pixel(view.top / Z), Pixel(view.right / Z) + 1,
                         Pixel(view.bottom / Z) + 1);
        target = CqvRect(Pixel(cx - Z * (point.x - source.left)), Pixel(cy - Z * (point.y - source.top)),
                         Pixel(cx + Z * (source.right - point.x)), Pixel(cy + Z * (source.bottom - point.y)));
    } else {
        // An image that is no larger than the view on both axes is stretched over the whole
        // client, whatever the point. A zoom of 0 also ends here, so the divisions by Z are not
        // reached.
        source = CqvRect(0, 0, image->GetWidth(), image->GetHeight());
        target = client;
    }
    sourceRect = source;
    targetRect = target;
    if (target.Width() > 0 && target.Height() > 0 && source.Width() > 0 && source.Height() > 0)
        draw->BlitImage(target, source, *image, 0);
}

void Cgd2DMagnifier::PaintContent(Cqv2DDraw* draw) {
    CqvRect client;
    GetClientRect(client);
    sourceRect = targetRect = CqvRect(0, 0, 0, 0);
    DrawImage(draw, client);
    // The hook draws over the image and under the cross, zoom and coordinates. ImageToView already
    // works with this paint's rectangles.
    DrawOverlay(draw);
    ClientToLogicalRect(client);
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (showCross && crossPicture && look) {
        const CqvPoint c = Centre(client);
        look->DrawCachedBitmap(draw, c.x, c.y, crossPicture.get(), 2, 2);
    }
    if (showZoom && zoomPicture && look) {
        const int x = client.right - 2, y = client.top + 2;
        CqvBitmap* bitmap = look->DrawCachedBitmap(draw, x, y, zoomPicture.get(), 1, 0);
        const int pictureWidth = bitmap ? bitmap->GetWidth() : 0;
        // The zoom is truncated for display, so 2.5 shows as 2.
        const CqvString text(std::to_string(Pixel(zoom)).c_str());
        draw->SetSystemFont(0);
        draw->SetTextColor(CqvColor(255, 255, 255));
        draw->MoveTo(x - pictureWidth - 1, y);
        draw->DrawText(text, 1, 0);
        // The text is drawn again in black, one pixel right and down, so the white copy stays
        // visible as an edge on dark and light images alike.
        draw->SetTextColor(CqvColor(0, 0, 0));
        draw->MoveTo(x - pictureWidth, y + 1);
        draw->DrawText(text, 1, 0);
    }
    if (showPosition) {
        const CqvString text(Format("(%.2lf, %.2lf)", point.x, point.y).c_str());
        draw->SetSystemFont(0);
        draw->SetTextColor(CqvColor(255, 255, 255));
        draw->MoveTo(client.left + 2, client.bottom - 3);
        draw->DrawText(text, 0, 1);
        draw->SetTextColor(CqvColor(0, 0, 0));
        draw->MoveTo(client.left + 3, client.bottom - 2);
        draw->DrawText(text, 0, 1);
    }
}

void Cgd2DMagnifier::OnMouseEnter(CqvPoint at) {
    CgdWidget::OnMouseEnter(at);
    WithPanTool([this](CqvMagnifierTool& tool) { tool.OnPaneEnter(this); });
}

void Cgd2DMagnifier::OnMouseLeave() {
    CgdWidget::OnMouseLeave();
    WithPanTool([this](CqvMagnifierTool& tool) { tool.OnPaneLeave(this); });
}

std::int32_t Cgd2DMagnifier::GetCursor(const CqvToolEvent& event) {
    return panTool ? panTool->GetCursor(event) : -1;
}

void Cgd2DMagnifier::OnButtonDown(const CqvToolEvent& event) {
    // A press that follows another without a release still finds the old tool. Dropping it this
    // way keeps it alive if its handler is running.
    DropPanTool();
    panTool = std::make_unique<CqvMagnifierTool>(this);
    WithPanTool([&event](CqvMagnifierTool& tool) { tool.OnButtonDown(event); });
}

void Cgd2DMagnifier::OnMouseDrag(const CqvToolEvent& event) {
    WithPanTool([&event](CqvMagnifierTool& tool) { tool.OnMouseDrag(event); });
}

void Cgd2DMagnifier::OnButtonUp(const CqvToolEvent& event) {
    // The tool sees the release before it is dropped. The image is let go as well, so later paints
    // show none until SetImage is called again.
    WithPanTool([&event](CqvMagnifierTool& tool) { tool.OnButtonUp(event); });
    image = nullptr;
    DropPanTool();
}
