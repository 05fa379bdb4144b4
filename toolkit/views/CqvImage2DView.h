// An owner-drawn 2-D view of one image at a zoom factor: it scrolls over the
// image with its scroll bars, centres an image smaller than the view, and
// zooms by steps, by a factor, to a rectangle, to fit the view or back to 1,
// keeping the image point under the view centre in place.
#pragma once

#include "toolkit/widgets/Cgd2DWidget.h"

#include <cstdint>

class CqvImage;

class CqvImage2DView : public Cgd2DWidget {
public:
    // The largest zoomed image side.
    static constexpr int kMaxCoordinate = 2147483647;

    CqvImage2DView();
    ~CqvImage2DView() override;
    const char* GetClassName() const override { return "CqvImage2DView"; }

    virtual CqvImage* GetImage() const { return image; }
    // Whole factors from 1 up, steps of 0.05 below; rounded unless exact.
    // True when the zoom changed.
    virtual bool QuantiseZoom(bool exact);

    // Not owned: the caller keeps the image alive while it is shown, and repaints.
    void SetImage(CqvImage* shown);
    void GetZoomedImageSize(int& width, int& height) const;
    void ImageToView(double& x, double& y) const;
    void ViewToImage(double& x, double& y) const;
    void StoreViewCentre();
    void ClampZoom();
    void UpdateScrollSize();
    // Scrolls so that the view point comes to the centre of the content.
    void ScrollToCentre(int x, int y);
    void CentreOnImagePoint(double x, double y);
    void UpdateAndCentre(double x, double y);
    void ZoomInStep();
    void ZoomOutStep();
    void ZoomBy(double factor);
    // A drag of 100 pixels doubles the zoom.
    void ZoomByDrag(int dx, int dy);
    void CentreImage();
    void FitImage();
    void FitHeight();
    void ResetZoom();
    // The rectangle in view coordinates.
    void ZoomToRect(const CqvRect& rect);

    double GetZoom() const { return zoom; }
    double GetRequestedZoom() const { return requestedZoom; }
    double GetMinZoom() const { return minZoom; }
    double GetMaxZoom() const { return maxZoom; }
    void GetViewCentre(double& x, double& y) const {
        x = viewCentreX;
        y = viewCentreY;
    }
    bool IsCentringSmallImage() const { return centreSmallImage; }
    void SetCentreSmallImage(bool on) { centreSmallImage = on; }
    int GetMaxCoordinate() const { return maxCoordinate; }
    void SetMaxCoordinate(int limit) { maxCoordinate = limit; }
    // The content rectangle: the client area less frame and scroll bars.
    void GetContentRect(CqvRect& rect) const { GetViewportRect(rect); }
    // How far a centred image lies from the content's corner, per axis.
    CqvPoint GetCentringOffset() const;

    // The pane: logical (0, 0) is the image's corner, also when centred.
    void ClientToLogical(CqvPoint& point) const override;
    // A rubber band ends here.
    void UpdateArea(const CqvRect& rect) override;
    // The context's origin follows the centred image.
    void SetDC(CpfDC* dc) override;
    void PaintBackground(const CqvRect& rect) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override;
    using Cbn2DArea::Paint;
    bool ExecuteCommand(std::int32_t commandId, std::int32_t parameter) override;
    bool UpdateCommand(std::int32_t commandId, std::int32_t parameter) override;

private:
    void DrawImage(Cqv2DDraw* draw);

    double requestedZoom = 1.0;
    double zoom = 1.0;
    double minZoom = 0.05;
    double maxZoom = 64.0;
    CqvImage* image = nullptr;
    bool centreSmallImage = true;
    double viewCentreX = 0.0;
    double viewCentreY = 0.0;
    int maxCoordinate = kMaxCoordinate;
};
