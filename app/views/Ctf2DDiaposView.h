// The strip of shot slides: one framed square cell per shot with its small
// image and name, filled in rows and wrapped at the view's width, and a set
// of picked shots of its own. The picks drive highlighting and filtering;
// the dialogs that let the user choose shots read and write them.
#pragma once

#include "toolkit/views/CqvImageStripView.h"

#include "image/model/CqvColor.h"

#include <cstdint>
#include <set>

class Ctf2DDiaposView : public CqvImageStripView {
public:
    // Display modes.
    static constexpr int kShowPicked = 1;
    static constexpr int kShowUnpicked = 2;
    static constexpr int kShowAll = 3;
    // Selection modes, read by the strip's selection tool.
    static constexpr int kNoSelection = 0;
    static constexpr int kSingleSelection = 1;
    static constexpr int kMultipleSelection = 2;
    // Element kind of the scene entities (materials among them).
    static constexpr int kEntitySelection = 4;

    Ctf2DDiaposView();
    ~Ctf2DDiaposView() override;
    const char* GetClassName() const override { return "Ctf2DDiaposView"; }

    // Every layout value and setting back to its default.
    void ResetLayout();
    // 0 small cells of 80, 2 large ones of 120, anything else medium (100).
    // Thumbnails already made keep their images; the caller lays out again.
    void SetThumbnailSize(int preset);

    void SetDisplayMode(int mode) { displayMode = mode; }
    int GetDisplayMode() const { return displayMode; }
    void SetSelectionMode(int mode) { selectionMode = mode; }
    int GetSelectionMode() const { return selectionMode; }
    void SetCameraDrag(bool on) { cameraDrag = on; }
    bool IsCameraDragEnabled() const { return cameraDrag; }
    void SetPickAdds(bool on) { pickAdds = on; }
    bool GetPickAdds() const { return pickAdds; }
    void SetMaterialMode(bool on) { materialMode = on; }
    bool IsMaterialMode() const { return materialMode; }
    int GetLandscapeSize() const { return landscapeSize; }
    int GetPortraitSize() const { return portraitSize; }
    int GetThumbnailImageSize() const { return thumbnailImageSize; }
    const CqvColor& GetBackgroundColor() const { return backgroundColor; }
    const CqvColor& GetCellColor() const { return cellColor; }
    const CqvColor& GetBorderColor() const { return borderColor; }
    int GetShadowOffset() const { return shadowOffset; }
    int GetShadowDarkening() const { return shadowDarkening; }
    int GetCaptionGap() const { return captionGap; }

    void GetPickedShots(std::set<std::int32_t>& shots) const;
    void SetPickedShots(const std::set<std::int32_t>& shots);
    bool IsPicked(std::int32_t shotId) const { return picked.count(shotId) != 0; }
    void Pick(std::int32_t shotId) { picked.insert(shotId); }
    void Unpick(std::int32_t shotId) { picked.erase(shotId); }
    void ClearPicks() { picked.clear(); }
    // Every shot with a thumbnail, or none; the strip is redrawn at once.
    void PickAll();
    void UnpickAll();
    // A thumbnail for every shot used to extract textures.
    void ShowTextureShots();

    // The cell of each thumbnail in rows, ascending shot id; in material
    // mode only the picked shots get new cells.
    void ArrangeThumbnails() override;
    // The thumbnail image of the shot's current photograph; false for a
    // missing shot or photograph.
    bool MakeThumbnailImage(CqvThumbnail* thumbnail, std::int32_t shotId) override;
    // A new cell after the last of the first row with room for it.
    void PlaceThumbnail(CqvThumbnail* thumbnail) override;
    int FindFreeColumn(int start, int step, int top, int bottom) override;
    void UpdateScrollSize() override;
    int GetRowStep() const override;
    // The rubber band's rectangle: the cells it meets with some area are
    // picked, or unpicked when pick adds is off. Nothing is redrawn.
    void UpdateArea(const CqvRect& rect) override;
    void PickInRect(const CqvRect& rect) { UpdateArea(rect); }

    // A shot's new frame is rebuilt through this strip's own loading, so the
    // cells keep this strip's sizes; everything else goes to the base.
    void Notify(CqvNotifier& notifier) override;

    void OnPaintPrepare() override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override;
    using CqvImageStripView::Paint;
    // What the paint runs; the document strips paint only with a document.
    virtual void PaintIfDocument(Cqv2DDraw* draw) { Paint(draw); }

protected:
    // In material mode: the picks follow the one selected material's
    // extracted texture. False when not exactly one entity is selected.
    bool FollowSelectedMaterial();

    std::set<std::int32_t> picked;
    int landscapeSize = 86;
    int portraitSize = 76;
    int thumbnailImageSize = 86;
    CqvColor backgroundColor{220, 220, 220};
    CqvColor cellColor{255, 255, 255};
    CqvColor borderColor{100, 100, 100};
    int captionGap = 3;
    int shadowOffset = 4;
    int shadowDarkening = 70;
    int displayMode = kShowAll;
    int selectionMode = kSingleSelection;
    bool cameraDrag = false;
    bool pickAdds = true;
    bool materialMode = false;
};
