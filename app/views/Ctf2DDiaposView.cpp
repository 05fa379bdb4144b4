/*
 * Lays out, paints and picks from a grid of shot slides. Cell rectangles are stored unzoomed on
 * the thumbnails: ArrangeThumbnails rebuilds the whole grid, PlaceThumbnail finds room for one
 * more cell, and the zoom comes in when painting and when sizing the scroll area. Painting runs
 * from PaintContent through PaintIfDocument to Paint, which in material mode first renews the
 * picks and the layout. The picked set is shared state: the rubber band and the pick calls change
 * it, the filter and the highlight read it.
 */
#include "app/views/Ctf2DDiaposView.h"

#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBrush.h"
#include "toolkit/drawing/CqvFont.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/drawing/CqvThumbnail.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvImage.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvShotNotifier.h"
#include "platform/win/pfSystemMetrics.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int Truncated(double v) {
    // Clamped before the cast because converting a double outside int's range is undefined; a huge
    // extent therefore stops at the largest int.
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

std::uint32_t Packed(const CqvColor& c) {
    // Red goes in the high byte, so (220, 220, 220) gives 0xDCDCDC. A COLORREF has red in the low
    // byte, which is why SystemColor unpacks it channel by channel.
    return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

CqvColor SystemColor(int index) {
    const COLORREF c = pfGetSysColor(index);
    return CqvColor(static_cast<unsigned char>(pfGetRValue(c)), static_cast<unsigned char>(pfGetGValue(c)),
                    static_cast<unsigned char>(pfGetBValue(c)));
}

unsigned char Darkened(unsigned char channel, int amount) {
    // Computed as int and stopped at 0: a channel of 50 darkened by 70 gives 0, where a plain byte
    // would wrap to 236.
    return static_cast<unsigned char>(std::max(0, static_cast<int>(channel) - amount));
}

// Floor division, for cells that lie left of the strip's origin.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Integer division rounds toward zero, which would put -5 / 108 in column 0; the correction
    // makes it -1.
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

Ctf2DDiaposView::Ctf2DDiaposView() {
    ResetLayout();
}

Ctf2DDiaposView::~Ctf2DDiaposView() {
    picked.clear();
}

// Also gives the inherited zoom, margin, caption height and extents their first values, since the
// constructor relies on it. The picks and the cells already placed are left alone.
void Ctf2DDiaposView::ResetLayout() {
    zoom = 1.0;
    margin = 8;
    captionHeight = 20;
    extentWidth = 0;
    extentHeight = 0;
    thumbnailImageSize = 86;
    autoArrange = false;
    landscapeSize = 86;
    portraitSize = 76;
    cellSize = 100;
    backgroundColor = CqvColor(220, 220, 220);
    cellColor = CqvColor(255, 255, 255);
    borderColor = CqvColor(100, 100, 100);
    captionGap = 3;
    shadowOffset = 4;
    shadowDarkening = 70;
    displayMode = kShowAll;
    selectionMode = kSingleSelection;
    cameraDrag = false;
    pickAdds = true;
    materialMode = false;
}

void Ctf2DDiaposView::SetThumbnailSize(int preset) {
    // The image sizes follow from the cell: 80 gives 66 for landscape and 56 for portrait, 120
    // gives 106 and 96.
    cellSize = preset == 0 ? 80 : preset == 2 ? 120 : 100;
    landscapeSize = cellSize - 14;
    portraitSize = cellSize - 24;
    thumbnailImageSize = cellSize - 14;
}

void Ctf2DDiaposView::GetPickedShots(std::set<std::int32_t>& shots) const {
    if (&shots != &picked)
        shots = picked;
}

void Ctf2DDiaposView::SetPickedShots(const std::set<std::int32_t>& shots) {
    if (&shots != &picked)
        picked = shots;
}

void Ctf2DDiaposView::PickAll() {
    picked.clear();
    CqvMapIterator<CqvShot*> it;
    GetShotIterator(it);
    for (it.First(); !it.IsDone(); it.Next()) {
        const std::int32_t id = it.GetCurrent()->GetId();
        // Shots without a thumbnail have no cell to show and stay unpicked.
        if (GetThumbnail(id))
            picked.insert(id);
    }
    if (GetWnd())
        RedrawNow(nullptr);
}

void Ctf2DDiaposView::UnpickAll() {
    picked.clear();
    if (GetWnd())
        RedrawNow(nullptr);
}

void Ctf2DDiaposView::ShowTextureShots() {
    std::vector<std::int32_t> ids;
    CqvMapIterator<CqvShot*> it;
    GetShotIterator(it);
    for (it.First(); !it.IsDone(); it.Next())
        if (it.GetCurrent()->IsUsedForTextures())
            ids.push_back(it.GetCurrent()->GetId());
    // Collected first: adding may reach the database and move its cursor.
    for (std::int32_t id : ids)
        AddThumbnail(id);
    UpdateExtent();
}

// ---------------------------------------------------------------------------
// Layout

void Ctf2DDiaposView::ArrangeThumbnails() {
    CqvRect client;
    GetContentRect(client);
    const int W = client.Width();
    int x = margin, y = margin;
    for (const auto& [id, thumbnail] : thumbnails) {
        if (materialMode && !IsPicked(id))
            continue;
        // The cell is placed before the wrap test, so a row holds at least one cell however narrow
        // the view. With margin 8, cells of 100, zoom 1 and a width of 330, cells start at 8, 116
        // and 224; after the third, 224 + 208 = 432 exceeds 330 and the next row begins at y =
        // 116.
        thumbnail->SetRect(x, y, x + cellSize, y + cellSize);
        StoreShotPosition(id, 0, 0);
        // The wrap test looks at the right edge of the following cell.
        if (W < (x + 2.0 * cellSize + margin) * zoom) {
            x = margin;
            y += cellSize + margin;
        } else {
            x += cellSize + margin;
        }
    }
    UpdateExtent();
    // In material mode the layout runs inside the paint.
    if (!materialMode && GetWnd())
        RedrawNow(nullptr);
}

// Returns the left edge of the first free column in the band from top to bottom. Gaps before a
// cell of this row are not filled: with start 8 and step 108, a single cell spanning 224 to 324
// gives a prefix of 3, so the answer is 332 although columns 0 and 1 are empty.
int Ctf2DDiaposView::FindFreeColumn(int start, int step, int top, int bottom) {
    if (step < 1)
        return start;
    const int mid = static_cast<int>((std::int64_t{top} + bottom) / 2);
    // Columns below `prefix` are all taken, the others one by one.
    std::int64_t prefix = 0;
    std::set<std::int64_t> taken;
    for (const auto& [id, thumbnail] : thumbnails) {
        const CqvRect& r = thumbnail->GetRect();
        if (r.bottom > mid && r.top < bottom) {
            // A cell of this row takes every column up to the one holding its right edge.
            const std::int64_t span = std::int64_t{r.right} - start;
            if (span > 0)
                prefix = std::max(prefix, (span + step - 1) / step);
        } else if (r.bottom > top && r.top < mid) {
            // A cell that ends in the upper half of the band belongs mostly to the row above, so
            // it blocks just the columns holding its left and right edges.
            taken.insert(FloorDiv(r.left, step));
            taken.insert(FloorDiv(std::int64_t{r.right} - start, step));
        }
    }
    // With prefix 1 and columns 1 and 2 taken, the search stops at column 3. The 64-bit arithmetic
    // and the cap keep a far column from overflowing int.
    std::int64_t column = prefix;
    while (taken.count(column))
        ++column;
    return static_cast<int>(std::min<std::int64_t>(start + column * step, 2147483647));
}

void Ctf2DDiaposView::PlaceThumbnail(CqvThumbnail* thumbnail) {
    // A thumbnail without an image gets no cell and does not enlarge the extent.
    if (!thumbnail || !thumbnail->HasImage())
        return;
    CqvRect client;
    GetContentRect(client);
    const int W = client.Width();
    if (W < 0)
        return;
    const int step = margin + cellSize;
    if (step < 1)
        return;
    int y = margin;
    int x = margin;
    for (;;) {
        // Rows are tried from the top down. The search ends at the latest below the lowest cell,
        // where column 0 is free and x equals margin.
        x = FindFreeColumn(margin, step, y, y + step);
        // A view narrower than one cell takes the first row whose first
        // column is free, and the cell reaches past its right edge.
        if (x + cellSize < W || x == margin)
            break;
        y += step;
    }
    thumbnail->SetRect(x, y, x + cellSize, y + cellSize);
    // The extents only grow here and stay unzoomed; UpdateScrollSize applies the zoom.
    extentWidth = std::max(extentWidth, x + cellSize);
    extentHeight = std::max(extentHeight, y + cellSize);
}

void Ctf2DDiaposView::UpdateScrollSize() {
    SetExtent(Truncated(margin + extentWidth * zoom), Truncated(margin + extentHeight * zoom));
    SetRowLineSteps();
}

int Ctf2DDiaposView::GetRowStep() const {
    // Never below 1, so a tiny zoom still scrolls. At zoom 0.5 the default row of 108 gives 54.
    return std::max(1, Truncated((margin + cellSize) * zoom));
}

// ---------------------------------------------------------------------------
// Thumbnail images

bool Ctf2DDiaposView::MakeThumbnailImage(CqvThumbnail* thumbnail, std::int32_t shotId) {
    CqvShot* shot = GetShot(shotId);
    if (!shot || !thumbnail)
        return false;
    // Held in the image cache while the thumbnail is made.
    CqvImage* image = LoadShotImage(shotId);
    if (!image)
        return false;
    // A square photograph counts as landscape. The size chosen last stays in thumbnailImageSize.
    const int wanted = image->GetWidth() >= image->GetHeight() ? landscapeSize : portraitSize;
    thumbnailImageSize = wanted;
    bool made = false;
    const CqvImage* own = thumbnail->GetImage();
    // When the longer side of the thumbnail's own image already reaches the wanted size, no source
    // image is passed; otherwise the loaded photograph is.
    if (own && std::max(own->GetWidth(), own->GetHeight()) >= wanted)
        made = thumbnail->MakeImage(nullptr, wanted, shot->GetRotation());
    else
        made = thumbnail->MakeImage(image, wanted, shot->GetRotation());
    // Both branches come through here, so the image loaded above is given back even when making
    // the thumbnail fails. An early return added in between would skip this.
    ReleaseShotImage(image);
    return made;
}

// ---------------------------------------------------------------------------
// Picking

void Ctf2DDiaposView::UpdateArea(const CqvRect& rect) {
    CqvRect band = rect;
    // A drag up or to the left gives swapped edges; normalizing makes the intersection work for
    // any direction. A cell touched only along an edge has no common area and keeps its state.
    band.Normalize();
    for (const auto& [id, thumbnail] : thumbnails) {
        const CqvRect common = thumbnail->GetRect().Intersect(band);
        if (common.Width() <= 0 || common.Height() <= 0)
            continue;
        if (pickAdds)
            picked.insert(id);
        else
            picked.erase(id);
    }
}

// ---------------------------------------------------------------------------
// Notifications

void Ctf2DDiaposView::Notify(CqvNotifier& notifier) {
    // Only a shot sequence change is handled here; any other notice goes to the base and ends
    // there.
    if (notifier.GetClassId() != kShotClass || notifier.GetSubId() != kShotSequenceChanged) {
        CqvImageStripView::Notify(notifier);
        return;
    }
    // The base would rebuild at the preferences' thumbnail size and take it
    // as the cell size.
    if (const auto* shots = dynamic_cast<const CqvShotNotifier*>(&notifier)) {
        const std::set<std::int32_t> ids = shots->GetIds();
        for (std::int32_t id : ids)
            if (CqvThumbnail* thumbnail = GetThumbnail(id)) {
                // The old picture is dropped first, so that the size test in MakeThumbnailImage
                // does not settle for the previous frame.
                thumbnail->ReleaseImage();
                MakeThumbnailImage(thumbnail, id);
            }
    }
    if (autoArrange)
        ArrangeThumbnails();
    if (GetWnd())
        Invalidate();
}

// ---------------------------------------------------------------------------
// Painting

void Ctf2DDiaposView::OnPaintPrepare() {
    // Calls Cgd2DWidget directly, passing over any preparation in the classes between; the strip's
    // own background is set after it.
    Cgd2DWidget::OnPaintPrepare();
    GetDraw()->SetBackColor(backgroundColor);
}

void Ctf2DDiaposView::PaintContent(Cqv2DDraw* draw) {
    PaintIfDocument(draw);
}

bool Ctf2DDiaposView::FollowSelectedMaterial() {
    CqvKernel* kernel = GetKernel();
    if (!kernel)
        return false;
    // Gathered into a list because the answer depends on there being exactly one selected entity.
    // None or several return false, and Paint then draws nothing.
    std::vector<std::int32_t> selected;
    CqvDequeIterator<std::int32_t> it = kernel->GetSelection(kEntitySelection);
    for (it.First(); !it.IsDone(); it.Next())
        selected.push_back(*it.GetCurrent());
    if (selected.size() != 1)
        return false;
    auto* material =
        dynamic_cast<CsgTexturableColorMaterial*>(kernel->GetDatabase()->GetEntity(selected.front()));
    // An entity that is no texturable material, or one without a texture, empties the picks but
    // still returns true, so the paint goes on with no picked shot.
    if (!material || !material->GetTexturableColor().IsTextured()) {
        picked.clear();
    } else if (const auto* texture = dynamic_cast<const CsgFileTextureExtracted*>(
                   material->GetTexturableColor().GetTexture())) {
        const std::set<int> ids = texture->GetShotIds();
        picked = std::set<std::int32_t>(ids.begin(), ids.end());
    }
    // A texture of another kind leaves the picks as they were.
    return true;
}

void Ctf2DDiaposView::Paint(Cqv2DDraw* draw) {
    if (!draw)
        return;
    // Must come before any drawing: the picks decide which cells ArrangeThumbnails places, and the
    // cells are read further down. In material mode that layout asks for no redraw, so the paint
    // does not start itself again.
    if (materialMode) {
        if (!FollowSelectedMaterial())
            return;
        ArrangeThumbnails();
    }
    draw->SetFont(CqvFont(CqvString("Arial"), cellSize < 100 ? 8 : 10, 0));
    // Measured after the font is set, because the height depends on it; it replaces the default of
    // 20 and places the name line below.
    captionHeight = draw->GetTextSize(CqvString("Gg")).height;
    const CqvColor highlight = SystemColor(COLOR_HIGHLIGHT);
    const CqvColor highlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
    const CqvColor black(0, 0, 0);
    CqvRect visible;
    GetContentRect(visible);
    ClientToLogicalRect(visible);

    CqvMapIterator<CqvShot*> it;
    GetShotIterator(it);
    for (it.First(); !it.IsDone(); it.Next()) {
        CqvShot* shot = it.GetCurrent();
        const std::int32_t id = shot->GetId();
        CqvThumbnail* thumbnail = GetThumbnail(id);
        if (!thumbnail)
            continue;
        const bool isPicked = IsPicked(id);
        // A filtered slide is skipped without moving the others, so its cell stays empty until the
        // strip is laid out again.
        if ((displayMode == kShowUnpicked && isPicked) || (displayMode == kShowPicked && !isPicked))
            continue;
        // When only picked shots are shown, each visible slide is picked and highlighting would
        // tell nothing, so it is kept for the mode that shows all.
        const bool highlighted = displayMode == kShowAll && isPicked;
        const CqvRect cell = ZoomRect(thumbnail->GetRect());

        const CqvColor fill = highlighted ? highlight : cellColor;
        const CqvColor shadow(Darkened(fill.red, shadowDarkening), Darkened(fill.green, shadowDarkening),
                              Darkened(fill.blue, shadowDarkening));
        // The shadow is painted first and the cell over it, leaving just the offset strip visible
        // at the right and bottom.
        draw->SetBrush(CqvBrush(Packed(shadow)));
        draw->FillRoundRect(CqvRect(cell.left + shadowOffset, cell.top + shadowOffset,
                                    cell.right + shadowOffset, cell.bottom + shadowOffset),
                            12, 12);
        draw->SetBrush(CqvBrush(Packed(fill)));
        draw->SetPen(CqvPen(1, Packed(highlighted ? highlight : borderColor)));
        draw->FillAndDrawRoundRect(cell, 12, 12);

        if (const CqvImage* image = thumbnail->GetImage()) {
            const int w = image->GetWidth(), h = image->GetHeight();
            const int x = cell.left + (cellSize - w) / 2;
            // Centred, then raised a little toward the top, away from the name. In a cell of 100
            // an 86 by 64 image starts 7 right of and 15 below the cell's corner; one of 57 by 76
            // starts at 21 and 7.
            const int y = cell.top + (cellSize - h) / 2 - (w >= h ? 3 : 5);
            draw->BlitImageIfVisible(x, y, w, h, 0, 0, w, h, *image, 0, visible);
        }

        // Built upward from the cell's bottom: with a gap of 3 and a text height of 16, a cell
        // ending at 108 has its name between 89 and 105.
        const CqvRect nameLine(cell.left, cell.bottom - captionGap - captionHeight, cell.right,
                               cell.bottom - captionGap);
        draw->SetTextColor(highlighted ? highlightText : black);
        draw->MoveTo((cell.left + cell.right) / 2, nameLine.top);
        draw->DrawTextClipped(shot->GetName(), nameLine, 2, 0);
        // Put back to black so the highlight's text colour does not carry over to later drawing.
        draw->SetTextColor(black);
    }
}
