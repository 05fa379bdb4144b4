/*
 * Keeps a thumbnail for the shots of a document, places them in rows, and paints, hit-tests and
 * moves them. Thumbnail rectangles are stored unzoomed; ZoomRect converts them for painting and
 * hits, and MoveThumbnail converts back. Notify drives most changes: it adds, removes, turns or
 * reloads thumbnails as shots change, and rearranges them when automatic arrangement is on.
 * UpdateExtent measures the area they cover and passes it to the scroll bars through
 * UpdateScrollSize. Positions set by hand are stored with the shot in units of the cell size.
 */
#include "toolkit/views/CqvImageStripView.h"

#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/drawing/CqvBrush.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/drawing/CqvThumbnail.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/files/PathUtils.h"
#include "image/core/CqvCacheManager.h"
#include "image/model/CqvImage.h"
#include "kernel/notices/CqvDatabaseShotLoadedNotifier.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CqvPreferences.h"
#include "platform/win/pfSystemMetrics.h"
#include "kernel/notices/CqvShotNotifier.h"
#include "kernel/notices/CqvShotTransformationChangeNotifier.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

int Truncated(double v) {
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined in C++.
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

CqvColor SystemColor(int index) {
    const COLORREF c = pfGetSysColor(index);
    return CqvColor(static_cast<unsigned char>(pfGetRValue(c)), static_cast<unsigned char>(pfGetGValue(c)),
                    static_cast<unsigned char>(pfGetBValue(c)));
}

std::uint32_t Packed(const CqvColor& c) {
    // Red goes to the high byte: (255, 128, 0) becomes 0xFF8000.
    return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

// Floor division, also for thumbnails dragged left of the strip.
int FloorDiv(int a, int b) {
    // C++ division cuts towards zero: -5 / 4 is -1 with a remainder, so the result is lowered to
    // -2.
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A stored position this far out is taken as damaged: the thumbnail is then
// placed automatically.
constexpr double kMaxStoredPosition = 1 << 24;

} // namespace

CqvImageStripView::CqvImageStripView() {
    Subscribe(kSelectionClass);
    Subscribe(kDatabaseClass, kDatabaseEmptied);
    Subscribe(kDatabaseClass, kShotLoaded);
    Subscribe(kShotClass, kShotAdded);
    Subscribe(kShotClass, kShotReleased);
    Subscribe(kShotClass, kShotSequenceChanged);
    Subscribe(kShotClass, kShotTransformationChanged);
    Subscribe(kPreferencesClass, k2DPrefsChanged);
    Subscribe(kPreferencesClass, k2DTexturePrefsChanged);
}

CqvImageStripView::~CqvImageStripView() {
    // Notices are stopped first, so that none reaches a view whose thumbnails are already gone.
    // The extent is not updated on the way out, and cache locks still held are given back one by
    // one.
    UnsubscribeAll();
    RemoveAllThumbnails(false);
    for (const auto& [image, ids] : heldImages)
        for (int id : ids)
            CqvCacheManager::GetLibraryCache().UnlockById(id);
    Detach();
}

// ---------------------------------------------------------------------------
// Document access

bool CqvImageStripView::IsShotShown(std::int32_t) {
    return true;
}

CqvShot* CqvImageStripView::GetShot(std::int32_t shotId) {
    CqvKernel* kernel = GetKernel();
    return kernel ? kernel->GetDatabase()->GetShot(shotId) : nullptr;
}

void CqvImageStripView::GetShotIterator(CqvMapIterator<CqvShot*>& iterator) {
    CqvKernel* kernel = GetKernel();
    iterator = kernel ? kernel->GetDatabase()->GetShotIterator() : CqvMapIterator<CqvShot*>();
}

void CqvImageStripView::ClearSelection(int kind) {
    if (CqvKernel* kernel = GetKernel())
        kernel->ClearSelectionOfKind(kind, true);
}

void CqvImageStripView::AddToSelection(std::int32_t shotId) {
    if (CqvKernel* kernel = GetKernel())
        kernel->AddToSelection(shotId);
}

bool CqvImageStripView::IsSelected(std::int32_t shotId) {
    CqvKernel* kernel = GetKernel();
    return kernel && kernel->IsSelected(shotId);
}

CqvImage* CqvImageStripView::LoadShotImage(std::int32_t shotId) {
    CqvShot* shot = GetShot(shotId);
    CqvImage* image = shot ? shot->GetImage(-1) : nullptr;
    if (!image)
        return nullptr;
    // Held so that the cache keeps it while the thumbnail is made; an image
    // the cache does not hold is used as it is.
    CqvCacheManager& cache = CqvCacheManager::GetLibraryCache();
    // One id is kept for each lock, so the same image can be held several times at once. A caller
    // has to pair each successful load with one ReleaseShotImage.
    if (cache.LockObject(image))
        heldImages[image].push_back(cache.AddObject(image));
    return image;
}

void CqvImageStripView::ReleaseShotImage(CqvImage* image) {
    // An image that is not listed was used without a lock, so there is nothing to give back.
    const auto it = heldImages.find(image);
    if (it == heldImages.end())
        return;
    CqvCacheManager::GetLibraryCache().UnlockById(it->second.back());
    it->second.pop_back();
    if (it->second.empty())
        heldImages.erase(it);
}

void CqvImageStripView::ReadCellSize() {
    // Sizes below one pixel would make no image; the previous size stays.
    if (CqvPreferences* preferences = GetPreferences())
        if (preferences->GetThumbnailSize() > 0)
            cellSize = preferences->GetThumbnailSize();
}

// ---------------------------------------------------------------------------
// Thumbnails

CqvThumbnail* CqvImageStripView::GetThumbnail(std::int32_t shotId) const {
    const auto it = thumbnails.find(shotId);
    return it == thumbnails.end() ? nullptr : it->second;
}

bool CqvImageStripView::MakeThumbnailImage(CqvThumbnail* thumbnail, std::int32_t shotId) {
    CqvShot* shot = GetShot(shotId);
    if (!shot || !thumbnail)
        return false;
    ReadCellSize();
    const int orientation = shot->GetRotation();
    // A thumbnail whose longer side already fills the cell is remade without a source image, which
    // saves loading the shot's. With a cell of 96, a thumbnail of 128 by 96 takes this way; one of
    // 64 by 48 would have to grow, so the shot's image is loaded.
    if (CqvImage* own = thumbnail->GetImage())
        if (std::max(own->GetWidth(), own->GetHeight()) >= cellSize)
            return thumbnail->MakeImage(nullptr, cellSize, orientation);
    CqvImage* image = LoadShotImage(shotId);
    if (!image)
        return false;
    const bool made = thumbnail->MakeImage(image, cellSize, orientation);
    ReleaseShotImage(image);
    return made;
}

void CqvImageStripView::AddThumbnail(std::int32_t shotId) {
    // A second call for the same shot changes nothing, so notices may repeat.
    if (thumbnails.count(shotId))
        return;
    auto* thumbnail = new CqvThumbnail;
    // When no image can be made, no entry is left behind, and a later call can try again.
    if (!MakeThumbnailImage(thumbnail, shotId)) {
        delete thumbnail;
        return;
    }
    // Placed before it enters the map, so that the search for a free column does not meet the
    // thumbnail itself.
    PlaceThumbnail(thumbnail);
    thumbnails[shotId] = thumbnail;
    UpdateScrollSize();
    ScrollToThumbnail(thumbnail);
}

bool CqvImageStripView::RemoveThumbnail(std::int32_t shotId) {
    const auto it = thumbnails.find(shotId);
    if (it == thumbnails.end())
        return false;
    CqvThumbnail* thumbnail = it->second;
    thumbnail->ReleaseImage();
    thumbnails.erase(it);
    delete thumbnail;
    UpdateExtent();
    return true;
}

void CqvImageStripView::AddAllThumbnails() {
    CqvMapIterator<CqvShot*> it;
    GetShotIterator(it);
    std::vector<std::int32_t> ids;
    // The ids are copied out first, so that no iteration over the shots is open while images are
    // loaded.
    for (it.First(); !it.IsDone(); it.Next())
        ids.push_back(it.GetCurrent()->GetId());
    for (std::int32_t id : ids)
        AddThumbnail(id);
    UpdateExtent();
}

void CqvImageStripView::RemoveAllThumbnails(bool update) {
    for (auto& [id, thumbnail] : thumbnails)
        delete thumbnail;
    thumbnails.clear();
    if (update)
        UpdateExtent();
}

void CqvImageStripView::UpdateExtent() {
    // Measured again from zero, because PlaceThumbnail can only enlarge the extent, while a
    // removal or a move may shrink it. Thumbnails of shots that are not shown do not count.
    extentWidth = extentHeight = 0;
    for (const auto& [id, thumbnail] : thumbnails) {
        if (!IsShotShown(id))
            continue;
        extentWidth = std::max(extentWidth, thumbnail->GetRect().right);
        extentHeight = std::max(extentHeight, thumbnail->GetRect().bottom);
    }
    UpdateScrollSize();
}

// Searches band by band, from the top, for the first free column that fits the content width. With
// cells of 100, a margin of 10 and a caption of 15, columns are 110 apart and bands 125. A width
// of 360 takes columns at 10, 120 and 230; the next, at 340, would end at 450, so the search goes
// on in the band from 135 to 260.
void CqvImageStripView::PlaceThumbnail(CqvThumbnail* thumbnail) {
    if (!thumbnail || !thumbnail->HasImage())
        return;
    const int w = thumbnail->GetImage()->GetWidth(), h = thumbnail->GetImage()->GetHeight();
    const int cellWidth = fitCellsToImages ? w : cellSize;
    const int cellHeight = fitCellsToImages ? h : cellSize;
    const int columnStep = cellWidth + margin;
    const int rowStep = margin + captionHeight + cellHeight;
    CqvRect content;
    GetContentRect(content);
    const int W = content.Width();
    int top = margin, bottom = margin + rowStep;
    int x = margin;
    for (;;) {
        x = FindFreeColumn(margin, columnStep, top, bottom);
        // The first column of a band always takes a thumbnail, so a view
        // narrower than a cell stacks one per row (and none is left unplaced).
        if (x + columnStep < W || x == margin)
            break;
        top += rowStep;
        bottom += rowStep;
    }
    int y = top;
    if (!fitCellsToImages) {
        // The image is centred in its square cell: one of 100 by 60 in a cell of 100 starts 20
        // below the top of the band.
        x += (cellSize - w) / 2;
        y = top + (cellSize - h) / 2;
    }
    thumbnail->SetRect(x, y, x + w, y + h);
    extentWidth = std::max(extentWidth, x + w);
    extentHeight = std::max(extentHeight, y + h);
}

int CqvImageStripView::FindFreeColumn(int x0, int step, int top, int bottom) {
    if (step < 1)
        return x0;
    // The middle of the band tells its own thumbnails from those that merely hang into it from
    // above. The former close everything up to their right edge, the latter just single columns.
    const int mid = (top + bottom) / 2;
    // Columns below `prefix` are all taken; others one by one.
    std::int64_t prefix = 0;
    std::set<std::int64_t> taken;
    for (const auto& [id, thumbnail] : thumbnails) {
        const CqvRect& r = thumbnail->GetRect();
        // A thumbnail not placed yet takes no room.
        if (!IsShotShown(id) || (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0))
            continue;
        if (r.bottom > mid && r.top < bottom) {
            // Nothing goes left of a thumbnail of the same row.
            const std::int64_t span = std::int64_t{r.right} - x0;
            // Rounds up to whole columns: with x0 at 10 and a step of 110, a right edge of 110
            // gives a span of 100, so one column is closed and the next thumbnail starts at 120.
            if (span > 0)
                prefix = std::max(prefix, (span + step - 1) / step);
        } else if (std::int64_t{r.bottom} + captionHeight > top && r.top < mid) {
            taken.insert(FloorDiv(r.left, step));
            taken.insert(FloorDiv(static_cast<int>(std::int64_t{r.right} - x0), step));
        }
    }
    // Starts after the closed columns and steps over the single ones. Their number is finite, so
    // the loop ends; the result may lie beyond the view, which PlaceThumbnail tests.
    std::int64_t k = prefix;
    while (taken.count(k))
        ++k;
    return static_cast<int>(std::min<std::int64_t>(x0 + k * step, 2147483647));
}

void CqvImageStripView::ArrangeThumbnails() {
    extentWidth = extentHeight = 0;
    std::map<std::int32_t, CqvThumbnail*> previous;
    // The map is emptied, so the search for free columns sees just the thumbnails placed in this
    // pass. Existing ones are taken back with their images, which saves making them again.
    previous.swap(thumbnails);
    CqvMapIterator<CqvShot*> it;
    GetShotIterator(it);
    std::vector<std::int32_t> ids;
    for (it.First(); !it.IsDone(); it.Next())
        ids.push_back(it.GetCurrent()->GetId());
    for (std::int32_t id : ids) {
        const auto found = previous.find(id);
        if (found != previous.end()) {
            CqvThumbnail* thumbnail = found->second;
            previous.erase(found);
            thumbnails[id] = thumbnail;
            // An all-zero rectangle marks the thumbnail as not placed. It is already in the map
            // here, and FindFreeColumn would otherwise count its old place as taken.
            thumbnail->SetRect(0, 0, 0, 0);
            if (IsShotShown(id)) {
                PlaceThumbnail(thumbnail);
                // A stored position of 0 tells RestoreThumbnail to place the shot automatically,
                // so an arrangement also forgets where the user had put it.
                StoreShotPosition(id, 0, 0);
            }
        } else if (IsShotShown(id)) {
            AddThumbnail(id);
        }
    }
    // What remains belongs to shots the document no longer has.
    for (auto& [id, thumbnail] : previous)
        delete thumbnail;
    UpdateExtent();
    Invalidate();
}

void CqvImageStripView::StoreShotPosition(std::int32_t shotId, double top, double left) {
    CqvShot* shot = GetShot(shotId);
    if (!shot || cellSize <= 0)
        return;
    // In cells instead of pixels, so the place survives a change of thumbnail size: a top of 250
    // with cells of 100 is stored as 2.5 and comes back as 500 with cells of 200.
    shot->SetStripPosition(top / cellSize, left / cellSize);
}

bool CqvImageStripView::RestoreThumbnail(std::int32_t shotId) {
    double first = 0.0, second = 0.0;
    if (CqvShot* shot = GetShot(shotId))
        shot->GetStripPosition(first, second);
    const auto usable = [](double v) { return std::isfinite(v) && std::fabs(v) < kMaxStoredPosition; };
    // Zero on either axis counts as no stored position. The result is true only when the stored
    // position was used, and false when the thumbnail was placed automatically or could not be
    // made.
    if (first == 0.0 || second == 0.0 || !usable(first) || !usable(second)) {
        AddThumbnail(shotId);
        return false;
    }
    const double top = first * cellSize, left = second * cellSize;
    // Adding makes the image and gives a provisional place, which the stored position replaces
    // below.
    if (!thumbnails.count(shotId))
        AddThumbnail(shotId);
    CqvThumbnail* thumbnail = GetThumbnail(shotId);
    if (!thumbnail)
        return false;
    int w = 0, h = 0;
    if (CqvImage* image = thumbnail->GetImage()) {
        w = image->GetWidth();
        h = image->GetHeight();
    }
    thumbnail->SetRect(Truncated(left), Truncated(top), Truncated(left + w), Truncated(top + h));
    UpdateExtent();
    return true;
}

CqvRect CqvImageStripView::ZoomRect(const CqvRect& rect) const {
    // Edges are cut off one by one, not the size, so thumbnails that touch still touch when
    // zoomed. The width may differ by a pixel: at a zoom of 0.5, edges 1 and 4 give 0 and 2, edges
    // 2 and 5 give 1 and 2.
    return CqvRect(Truncated(rect.left * zoom), Truncated(rect.top * zoom), Truncated(rect.right * zoom),
                   Truncated(rect.bottom * zoom));
}

CqvSize CqvImageStripView::ZoomSize(const CqvSize& size) const {
    return CqvSize(Truncated(size.width * zoom), Truncated(size.height * zoom));
}

bool CqvImageStripView::GetThumbnailRect(std::int32_t shotId, CqvRect& rect) {
    CqvThumbnail* thumbnail = GetThumbnail(shotId);
    if (!thumbnail)
        return false;
    rect = ZoomRect(thumbnail->GetRect());
    return true;
}

bool CqvImageStripView::MoveThumbnail(std::int32_t shotId, const CqvRect& rect) {
    CqvThumbnail* thumbnail = GetThumbnail(shotId);
    if (!thumbnail || !(zoom > 0.0))
        return false;
    const CqvRect old = thumbnail->GetRect();
    // The rectangle comes in zoomed units, as GetThumbnailRect returns it, and is divided back
    // before it is stored. A zoom of 0 was turned away above.
    const double f = 1.0 / zoom;
    thumbnail->SetRect(Truncated(rect.left * f), Truncated(rect.top * f), Truncated(rect.right * f),
                       Truncated(rect.bottom * f));
    const CqvRect& now = thumbnail->GetRect();
    StoreShotPosition(shotId, now.top, now.left);
    // The extent can change only if the thumbnail lay on its edge or now reaches beyond it; other
    // moves skip the walk over the thumbnails.
    if (old.right == extentWidth || old.bottom == extentHeight || now.right > extentWidth ||
        now.bottom > extentHeight)
        UpdateExtent();
    return true;
}

void CqvImageStripView::ZoomIn(double percent) {
    zoom *= 1.0 + 0.01 * percent;
    UpdateScrollSize();
}

void CqvImageStripView::ZoomOut(double percent) {
    // Divides by the factor ZoomIn multiplies with, so equal percentages cancel out: 25 takes 1 to
    // 1.25 and back. At -100 the factor is 0 and the zoom stays.
    const double f = 1.0 + 0.01 * percent;
    if (f != 0.0)
        zoom /= f;
    UpdateScrollSize();
}

void CqvImageStripView::ScaleThumbnails(float factor) {
    for (auto& [id, thumbnail] : thumbnails)
        thumbnail->Scale(factor);
    UpdateExtent();
}

void CqvImageStripView::RemakeThumbnailImages() {
    BeginLongOperation();
    for (auto& [id, thumbnail] : thumbnails)
        MakeThumbnailImage(thumbnail, id);
    EndLongOperation();
}

void CqvImageStripView::ReleaseThumbnailImages() {
    for (auto& [id, thumbnail] : thumbnails)
        thumbnail->ReleaseImage();
}

void CqvImageStripView::ReloadThumbnailImage(std::int32_t shotId) {
    CqvThumbnail* thumbnail = GetThumbnail(shotId);
    CqvShot* shot = GetShot(shotId);
    if (!thumbnail || !shot)
        return;
    ReadCellSize();
    // Loads the shot's image even when the thumbnail's own is large enough, unlike
    // MakeThumbnailImage. This is needed after a change of sequence, when the thumbnail would show
    // the old picture.
    CqvImage* image = LoadShotImage(shotId);
    if (!image)
        return;
    thumbnail->MakeImage(image, cellSize, shot->GetRotation());
    ReleaseShotImage(image);
}

bool CqvImageStripView::ReleaseThumbnailImage(std::int32_t shotId) {
    CqvThumbnail* thumbnail = GetThumbnail(shotId);
    if (!thumbnail)
        return false;
    thumbnail->ReleaseImage();
    return true;
}

CqvImage* CqvImageStripView::CopyThumbnailImage(std::int32_t shotId) {
    CqvThumbnail* thumbnail = GetThumbnail(shotId);
    if (!thumbnail || !thumbnail->GetImage())
        return nullptr;
    return dynamic_cast<CqvImage*>(thumbnail->GetImage()->Clone());
}

void CqvImageStripView::ChangeThumbnailOrientation(std::int32_t shotId, int oldCode, int newCode) {
    CqvThumbnail* thumbnail = GetThumbnail(shotId);
    if (!thumbnail || !thumbnail->GetImage())
        return;
    const int w = thumbnail->GetImage()->GetWidth(), h = thumbnail->GetImage()->GetHeight();
    // Undo the old orientation, then apply the new one.
    const int undo = oldCode == 1 ? 2 : oldCode == 2 ? 1 : oldCode;
    thumbnail->ApplyOrientation(undo, false);
    thumbnail->ApplyOrientation(newCode, false);
    const int w2 = thumbnail->GetImage()->GetWidth(), h2 = thumbnail->GetImage()->GetHeight();
    if (w2 == w && h2 == h)
        return;
    const CqvRect& r = thumbnail->GetRect();
    // Keeps the image centred in its cell when its sides change. In a cell of 100, an image of 100
    // by 60 that becomes 60 by 100 moves 20 right and 20 up. The corner is worked out from the old
    // rectangle, so both values are needed before SetRect.
    const int left = r.left + (cellSize - w2) / 2 - (cellSize - w) / 2;
    const int top = r.top + (cellSize - h2) / 2 - (cellSize - h) / 2;
    thumbnail->SetRect(left, top, left + w2, top + h2);
}

void CqvImageStripView::ToggleAutoArrange() {
    autoArrange = !autoArrange;
    // Switching it on arranges at once; switching it off leaves the thumbnails where they are.
    if (autoArrange)
        ArrangeThumbnails();
}

// ---------------------------------------------------------------------------
// Hit testing, selection and scrolling

std::int32_t CqvImageStripView::HitTest(CqvPoint point, std::vector<std::int32_t>& ids) {
    // Takes a client point and appends the thumbnails under it to the caller's list, which is not
    // cleared. Where several overlap, the highest id is returned, because the map is walked in
    // rising order; 0 means no hit.
    ClientToLogical(point);
    std::int32_t last = 0;
    for (const auto& [id, thumbnail] : thumbnails) {
        if (!IsShotShown(id))
            continue;
        CqvRect r = ZoomRect(thumbnail->GetRect());
        // The caption belongs to the thumbnail. Its height is not zoomed, and the 2 matches the
        // lower edge that PaintThumbnails gives the caption's rectangle.
        r.bottom += captionHeight + 2;
        if (r.Contains(point)) {
            ids.push_back(id);
            last = id;
        }
    }
    return last;
}

void CqvImageStripView::UpdateArea(const CqvRect& rect) {
    // The band replaces the shot selection instead of adding to it. An all-zero band therefore
    // just clears it.
    ClearSelection(kShotSelection);
    CqvRect band = rect;
    band.Normalize();
    if (band.left == 0 && band.top == 0 && band.right == 0 && band.bottom == 0)
        return;
    // A band of no width or height still meets what lies under its line.
    if (band.Width() == 0)
        band.right = band.left + 1;
    if (band.Height() == 0)
        band.bottom = band.top + 1;
    // Hits are collected before the selection changes, so that the map is not being walked while
    // the kernel handles the change.
    std::vector<std::int32_t> hits;
    for (const auto& [id, thumbnail] : thumbnails) {
        CqvRect r = ZoomRect(thumbnail->GetRect());
        r.bottom += captionHeight + 2;
        const CqvRect common = r.Intersect(band);
        if (common.Width() > 0 && common.Height() > 0)
            hits.push_back(id);
    }
    for (std::int32_t id : hits)
        AddToSelection(id);
}

void CqvImageStripView::UpdateScrollSize() {
    // Margin and caption keep their size at every zoom, so they are added after the product: an
    // extent of 340 at a zoom of 0.5 with a margin of 10 gives 180.
    SetExtent(Truncated(extentWidth * zoom + margin),
              Truncated(extentHeight * zoom + captionHeight + margin));
    SetRowLineSteps();
}

int CqvImageStripView::GetRowStep() const {
    // At least one pixel, so that arrows and wheel still scroll at a very small zoom. A margin of
    // 10, a caption of 15 and cells of 100 give 125 at a zoom of 1.
    return std::max(1, Truncated((margin + captionHeight + cellSize) * zoom));
}

void CqvImageStripView::SetRowLineSteps() {
    // A scroll bar's arrow moves by a row of cells, not by a pixel.
    for (const int axis : {kVertical, kHorizontal})
        if (CgdScrollBar* bar = GetScrollBar(axis))
            bar->SetLineStep(GetRowStep());
}

void CqvImageStripView::OnMouseWheel(const CqvToolEvent& event) {
    if (event.GetPane() == this)
        ScrollBy(CqvPoint(0, GetRowStep() * event.GetWheelSteps()));
}

void CqvImageStripView::ScrollToThumbnail(CqvThumbnail* thumbnail) {
    if (!thumbnail)
        return;
    CqvRect c;
    GetContentRect(c);
    CqvRect t = thumbnail->GetRect();
    t.bottom += captionHeight;
    CqvPoint p(c.left, c.top);
    const auto outside = [](int v, int low, int high) { return v < low || v > high; };
    if (outside(t.right, c.left, c.right))
        p.x = std::max(0, margin + t.right - c.Width());
    else if (outside(t.left, c.left, c.right))
        p.x = std::max(0, t.left - margin);
    if (outside(t.bottom, c.top, c.bottom))
        p.y = std::max(0, margin + t.bottom - c.Height());
    else if (outside(t.top, c.top, c.bottom))
        p.y = std::max(0, t.top - margin);
    SetScrollPositions(p);
}

void CqvImageStripView::ScrollToShot(std::int32_t shotId) {
    ScrollToThumbnail(GetThumbnail(shotId));
}

// ---------------------------------------------------------------------------
// Notifications

void CqvImageStripView::Notify(CqvNotifier& notifier) {
    // Thumbnails are kept up to date even without a window; just the redrawing depends on one. A
    // selection notice matches none of the branches and leads straight to the last Invalidate.
    const std::int32_t classId = notifier.GetClassId(), subId = notifier.GetSubId();
    if (classId == kShotClass) {
        if (const auto* shots = dynamic_cast<const CqvShotNotifier*>(&notifier)) {
            const auto* turned = dynamic_cast<const CqvShotTransformationChangeNotifier*>(&notifier);
            // A copy: the handling may publish and so reach this notifier again.
            const std::set<std::int32_t> ids = shots->GetIds();
            for (std::int32_t id : ids) {
                if (subId == kShotTransformationChanged && turned)
                    ChangeThumbnailOrientation(id, turned->GetPreviousCode(id), turned->GetNewCode());
                if (subId == kShotSequenceChanged)
                    ReloadThumbnailImage(id);
                // An overlay change passes both this test and the next, so the thumbnail is
                // removed and then made anew. The order matters, since AddThumbnail ignores a shot
                // that still has one.
                if (subId == kShotReleased || subId == kShotOverlayChanged)
                    RemoveThumbnail(id);
                if (subId == kShotAdded || subId == kShotOverlayChanged)
                    AddThumbnail(id);
            }
        }
        // Done once after the ids have been handled, since an arrangement goes through the whole
        // document.
        if (autoArrange)
            ArrangeThumbnails();
        if (GetWnd())
            RedrawNow(nullptr);
    } else if (classId == kDatabaseClass) {
        if (subId == kDatabaseEmptied) {
            RemoveAllThumbnails(true);
        } else if (subId == kShotLoaded) {
            if (const auto* loaded = dynamic_cast<const CqvDatabaseShotLoadedNotifier*>(&notifier))
                RestoreThumbnail(loaded->GetShotId());
            if (autoArrange)
                ArrangeThumbnails();
            if (GetWnd())
                Invalidate();
        }
    } else if (classId == kPreferencesClass) {
        if (subId == k2DTexturePrefsChanged) {
            CqvPreferences* preferences = GetPreferences();
            const int size = preferences ? preferences->GetThumbnailSize() : cellSize;
            if (size > 0 && cellSize > 0) {
                // Scaling has to come first, while cellSize still holds the old value; remaking
                // the images reads the new one. Going from 96 to 128 scales the rectangles by
                // 1.33, so the layout keeps its shape.
                ScaleThumbnails(static_cast<float>(size) / static_cast<float>(cellSize));
                RemakeThumbnailImages();
                if (autoArrange)
                    ArrangeThumbnails();
            }
        } else if (subId == k2DPrefsChanged) {
            On2DPrefsChanged();
        }
    }
    if (GetWnd())
        Invalidate();
}

// ---------------------------------------------------------------------------
// Painting

CqvFont CqvImageStripView::GetCaptionFont() const {
    return CqvFont(CqvString("Arial"), cellSize < 96 ? 8 : 10, 0);
}

void CqvImageStripView::OnResize(int width, int height) {
    if (autoArrange)
        ArrangeThumbnails();
    Cgd2DWidget::OnResize(width, height);
    SetRowLineSteps();
}

void CqvImageStripView::OnPaintPrepare() {
    Cgd2DWidget::OnPaintPrepare();
    CqvPreferences* preferences = GetPreferences();
    GetDraw()->SetBackColor(preferences ? preferences->Get2DBkColor() : CqvColor(128, 128, 128));
}

void CqvImageStripView::PaintContent(Cqv2DDraw* draw) {
    PaintThumbnails(draw);
}

void CqvImageStripView::Paint(Cqv2DDraw* draw) {
    PaintThumbnails(draw);
}

void CqvImageStripView::PaintThumbnails(Cqv2DDraw* draw) {
    if (!draw)
        return;
    int textHeight = 0;
    if (showCaptions) {
        draw->SetFont(GetCaptionFont());
        // The sample has a capital and a descender, so the height suits ordinary names. It is kept
        // in captionHeight, which placing, hit testing and the scroll size read, so they work with
        // the height of the last paint.
        textHeight = draw->GetTextSize(CqvString("Gg")).height;
        captionHeight = textHeight;
    } else {
        captionHeight = 0;
    }
    const CqvColor highlight = SystemColor(COLOR_HIGHLIGHT);
    const CqvColor highlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
    const CqvColor black(0, 0, 0);
    CqvRect visible;
    GetContentRect(visible);
    ClientToLogicalRect(visible);

    CqvMapIterator<CqvShot*> it;
    GetShotIterator(it);
    // Goes through the shots, not the thumbnail map, because the caption needs the shot's image
    // path.
    for (it.First(); !it.IsDone(); it.Next()) {
        const std::int32_t id = it.GetCurrent()->GetId();
        CqvThumbnail* thumbnail = GetThumbnail(id);
        if (!thumbnail || !IsShotShown(id))
            continue;
        const bool selected = IsSelected(id);
        const CqvRect r = ZoomRect(thumbnail->GetRect());
        if (const CqvImage* image = thumbnail->GetImage())
            draw->BlitImageIfVisible(r.left, r.top, r.Width(), r.Height(), 0, 0, image->GetWidth(),
                                     image->GetHeight(), *image, 0, visible);
        if (showCaptions) {
            const CqvString text = GetFileName(it.GetCurrent()->GetImagePath());
            // Starts one pixel below the image: with a bottom of 110 and a text height of 15 it
            // runs from 111 to 127.
            const CqvRect caption(r.left, r.bottom + 1, r.right, r.bottom + textHeight + 2);
            draw->SetBrush(CqvBrush(Packed(selected ? highlight : CqvColor(255, 255, 255))));
            draw->FillRect(caption);
            draw->SetTextColor(selected ? highlightText : black);
            draw->MoveTo((r.left + r.right) / 2, r.bottom + 1);
            draw->DrawTextClipped(text, caption, 2, 0);
            draw->SetTextColor(black);
        }
        if (selected) {
            // Drawn after image and caption, so that neither covers the outline.
            draw->SetPen(CqvPen(2, Packed(highlight)));
            draw->DrawRect(r);
        }
    }
}
