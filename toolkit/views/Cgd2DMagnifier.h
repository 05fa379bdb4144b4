// A magnifier: a small pop-up window showing an image enlarged around one
// image point, with a cross-hair at the centre, the zoom in the top-right
// corner and the point's coordinates in the bottom-left one. It may follow
// the pointer; while a button is held in it, its pan tool moves the point.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

#include "foundation/geometry/CqvPoint2d.h"

#include <memory>

class CqvBitmapInfo;
class CqvImage;
class CqvMagnifierTool;

class Cgd2DMagnifier : public CgdWidget {
public:
    static constexpr int kCrossPicture = 10024;
    static constexpr int kAlternateCrossPicture = 10025;
    static constexpr int kZoomPicture = 10026;

    Cgd2DMagnifier();
    ~Cgd2DMagnifier() override;
    const char* GetClassName() const override { return "Cgd2DMagnifier"; }

    // Clears the open flag and nothing else.
    virtual void ClearOpen() { open = false; }
    virtual void Close();
    virtual int ReservedQuery() { return 0; }
    virtual void DrawOverlay(Cqv2DDraw*) {}
    virtual void OnPointMoved(const CqvPoint2d&) {}

    // The rectangle gives the size (and, without following, the place) on the
    // screen; the parent window is kept as the owner.
    bool CreateMagnifier(CbnWnd* parentWindow, const CqvRect& rect, double zoom, const CqvPoint2d& point,
                         const CqvImage* image, bool follow, const CqvString& title);
    void SetZoom(double z, bool redraw);
    double GetZoom() const { return zoom; }
    void SetPoint(const CqvPoint2d& p, bool redraw);
    const CqvPoint2d& GetPoint() const { return point; }
    void SetImage(const CqvImage* shown, bool redraw);
    const CqvImage* GetImage() const { return image; }
    void SetShowCross(bool on);
    void SetShowZoom(bool on);
    void SetShowPosition(bool on);
    void HideCross() { SetShowCross(false); }
    void HideZoom() { SetShowZoom(false); }
    void HidePosition() { SetShowPosition(false); }
    bool IsCrossShown() const { return showCross; }
    bool IsZoomShown() const { return showZoom; }
    bool IsPositionShown() const { return showPosition; }
    bool IsCrossHidden() const { return !showCross; }
    bool IsZoomHidden() const { return !showZoom; }
    bool IsPositionHidden() const { return !showPosition; }
    // A copy replaces the picture; null leaves none.
    void SetCrossPicture(const CqvBitmapInfo* picture, bool redraw);
    void SetZoomPicture(const CqvBitmapInfo* picture, bool redraw);
    void UseDefaultCross(bool redraw);
    void UseAlternateCross(bool redraw);
    void UseDefaultZoomPicture(bool redraw);
    const CqvBitmapInfo* GetCrossPicture() const { return crossPicture.get(); }
    const CqvBitmapInfo* GetZoomPicture() const { return zoomPicture.get(); }
    CqvPoint ImageToView(const CqvPoint2d& p) const;
    const CqvRect& GetTargetRect() const { return targetRect; }
    const CqvRect& GetSourceRect() const { return sourceRect; }
    bool IsOpen() const { return open; }
    bool IsFollowingPointer() const { return followPointer; }
    void SetReportMoves(bool on) { reportMoves = on; }
    bool GetReportMoves() const { return reportMoves; }
    CqvMagnifierTool* GetPanTool() const { return panTool.get(); }

    // Panning: the pane's scroll by a pixel offset moves the point.
    void ScrollBy(CqvPoint offset) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void OnMouseEnter(CqvPoint point) override;
    void OnMouseLeave() override;

    // The magnifier's own tool, which hands a press to its pan tool.
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnRawKeyDown(const CqvToolEvent&) override {}

private:
    // Calls the pan tool; a Close inside such a call deletes it afterwards.
    template <class F> void WithPanTool(F call);
    void DropPanTool();
    void DrawImage(Cqv2DDraw* draw, const CqvRect& client);
    // The client rectangle's centre, truncated, in logical coordinates.
    CqvPoint Centre(const CqvRect& client) const;

    bool showCross = true;
    bool showZoom = true;
    bool showPosition = true;
    bool followPointer = false;
    bool reportMoves = false;
    bool open = true;
    double zoom = 1.0;
    CqvPoint2d point{0.0, 0.0};
    std::unique_ptr<CqvBitmapInfo> crossPicture;
    std::unique_ptr<CqvBitmapInfo> zoomPicture;
    const CqvImage* image = nullptr;
    std::unique_ptr<CqvMagnifierTool> panTool;
    CqvRect sourceRect{0, 0, 0, 0};
    CqvRect targetRect{0, 0, 0, 0};
    int panCalls = 0;
    std::unique_ptr<CqvMagnifierTool> retiredPanTool;
};
