// The film strip: one thumbnail per shot of the document with the file name
// under it, laid out in rows that fill the visible width, moved freely by
// dragging, keeping their places in the shots, and showing the document's
// shot selection. It follows the document through notifications. It reaches
// the document's kernel and the preferences only through two pure
// operations, which the program's strips provide.
#pragma once

#include "toolkit/widgets/Cgd2DWidget.h"
#include "toolkit/drawing/CqvFont.h"

#include "database/elements/CqvMapIterator.h"
#include "kernel/data/CqvSubscriber.h"

#include <cstdint>
#include <map>
#include <vector>

class CqvImage;
class CqvKernel;
class CqvPreferences;
class CqvShot;
class CqvThumbnail;

class CqvImageStripView : public Cgd2DWidget, public CqvSubscriber {
public:
    // Notifier classes and sub ids the strip follows.
    static constexpr std::int32_t kDatabaseClass = 1000000;
    static constexpr std::int32_t kDatabaseEmptied = 1;
    static constexpr std::int32_t kShotLoaded = 4;
    static constexpr std::int32_t kPreferencesClass = 1000001;
    static constexpr std::int32_t k2DPrefsChanged = 3;
    static constexpr std::int32_t k2DTexturePrefsChanged = 5;
    static constexpr std::int32_t kSelectionClass = 1000004;
    static constexpr std::int32_t kShotClass = 4000000;
    static constexpr std::int32_t kShotAdded = 0;
    static constexpr std::int32_t kShotReleased = 1;
    static constexpr std::int32_t kShotSequenceChanged = 4;
    static constexpr std::int32_t kShotOverlayChanged = 7;
    static constexpr std::int32_t kShotTransformationChanged = 8;
    // Selection kind of the shots.
    static constexpr int kShotSelection = 1;

    CqvImageStripView();
    ~CqvImageStripView() override;
    const char* GetClassName() const override { return "CqvImageStripView"; }

    virtual void ArrangeThumbnails();
    virtual bool MakeThumbnailImage(CqvThumbnail* thumbnail, std::int32_t shotId);
    // Hidden shots keep their thumbnail but are not drawn, hit, selected by
    // rectangle nor counted in the extent.
    virtual bool IsShotShown(std::int32_t shotId);
    virtual CqvShot* GetShot(std::int32_t shotId);
    virtual void GetShotIterator(CqvMapIterator<CqvShot*>& iterator);
    virtual void ClearSelection(int kind);
    virtual void AddToSelection(std::int32_t shotId);
    virtual bool IsSelected(std::int32_t shotId);
    // Bracket the rebuilding of every thumbnail image.
    virtual void BeginLongOperation() {}
    virtual void EndLongOperation() {}
    virtual void PlaceThumbnail(CqvThumbnail* thumbnail);
    virtual int FindFreeColumn(int x0, int step, int top, int bottom);
    virtual void UpdateScrollSize();
    // The distance from one row of cells to the next, zoomed: what a wheel
    // notch and a scroll bar's arrow move.
    virtual int GetRowStep() const;
    void SetRowLineSteps();
    virtual void StoreShotPosition(std::int32_t shotId, double top, double left);
    virtual bool RestoreThumbnail(std::int32_t shotId);
    virtual CqvKernel* GetKernel() = 0;
    // The application-wide preferences; null leaves the defaults.
    virtual CqvPreferences* GetPreferences() = 0;
    // The shot's current image, held in the image cache until released.
    virtual CqvImage* LoadShotImage(std::int32_t shotId);
    virtual void ReleaseShotImage(CqvImage* image);
    // Called when the 2-D preferences were applied; nothing here.
    virtual void On2DPrefsChanged() {}

    int GetMargin() const { return margin; }
    void SetMargin(int m) { margin = m; }
    void AddThumbnail(std::int32_t shotId);
    bool RemoveThumbnail(std::int32_t shotId);
    void AddAllThumbnails();
    void RemoveAllThumbnails(bool update);
    void UpdateExtent();
    void ScrollToShot(std::int32_t shotId);
    void ScrollToThumbnail(CqvThumbnail* thumbnail);
    // In view units.
    bool GetThumbnailRect(std::int32_t shotId, CqvRect& rect);
    bool MoveThumbnail(std::int32_t shotId, const CqvRect& rect);
    void ZoomIn(double percent);
    void ZoomOut(double percent);
    void ScaleThumbnails(float factor);
    void RemakeThumbnailImages();
    void ReleaseThumbnailImages();
    void ReloadThumbnailImage(std::int32_t shotId);
    bool ReleaseThumbnailImage(std::int32_t shotId);
    // A copy owned by the caller; null when there is none.
    CqvImage* CopyThumbnailImage(std::int32_t shotId);
    void ChangeThumbnailOrientation(std::int32_t shotId, int oldCode, int newCode);
    void ToggleAutoArrange();

    // The ids of the shown thumbnails under a client point, in id order; the
    // last of them, 0 when none.
    std::int32_t HitTest(CqvPoint point, std::vector<std::int32_t>& ids);
    using CqvPane::HitTest;
    // A rubber band ends here: the thumbnails it meets become the shot selection.
    void UpdateArea(const CqvRect& rect) override;
    void Notify(CqvNotifier& notifier) override;

    CqvThumbnail* GetThumbnail(std::int32_t shotId) const;
    const std::map<std::int32_t, CqvThumbnail*>& GetThumbnails() const { return thumbnails; }
    CqvRect ZoomRect(const CqvRect& rect) const;
    CqvSize ZoomSize(const CqvSize& size) const;
    double GetZoom() const { return zoom; }
    int GetCaptionHeight() const { return captionHeight; }
    int GetExtentWidth() const { return extentWidth; }
    int GetExtentHeight() const { return extentHeight; }
    int GetCellSize() const { return cellSize; }
    bool IsAutoArrange() const { return autoArrange; }
    bool GetShowCaptions() const { return showCaptions; }
    void SetShowCaptions(bool on) { showCaptions = on; }
    bool GetFitCellsToImages() const { return fitCellsToImages; }
    void SetFitCellsToImages(bool on) { fitCellsToImages = on; }
    // The caption font of the current cell size.
    CqvFont GetCaptionFont() const;
    // The content rectangle: the client area less frame and scroll bars.
    void GetContentRect(CqvRect& rect) const { GetViewportRect(rect); }

    // The 2-D area.
    void OnResize(int width, int height) override;
    void OnMouseWheel(const CqvToolEvent& event) override;
    void OnPaintPrepare() override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override;
    using Cbn2DArea::Paint;

protected:
    void PaintThumbnails(Cqv2DDraw* draw);
    // The preference "QV-ThumbnailSize" when there is one.
    void ReadCellSize();

    std::map<std::int32_t, CqvThumbnail*> thumbnails;
    double zoom = 1.0;
    int margin = 14;
    int captionHeight = 24;
    int extentWidth = 0;
    int extentHeight = 0;
    int cellSize = 128;
    bool autoArrange = false;
    bool showCaptions = true;
    bool fitCellsToImages = false;

private:
    // Cache ids of the shot images held while their thumbnails are made.
    std::map<const CqvImage*, std::vector<int>> heldImages;
};
