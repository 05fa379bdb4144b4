/*
 * Exercises a strip that lays out shot thumbnails in rows, puts them at stored positions, frames
 * and captions them, and follows database and preference notices. A test makes a strip of a given
 * size, fills it through AddAllThumbnails or through published notices, and compares rectangles,
 * pixels and load counts. Where a shot, the database or a preference changes, the change is made
 * first and its notice published afterwards. The expected positions rest on a cell of 128 and a
 * margin of 14, which give a column step of 142.
 */
#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/tests/StripTestSupport.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "image/model/CqvImageT.h"
#include "image/model/CqvRGBA.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/notices/CqvDatabaseShotLoadedNotifier.h"
#include "kernel/data/CqvPublisher.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "kernel/notices/CqvAddShotNotifier.h"
#include "kernel/notices/CqvReleaseShotNotifier.h"
#include "kernel/notices/CqvShotTransformationChangeNotifier.h"

#include <QImage>

#include <memory>

using namespace striptest;

namespace {

class CqvImageStripViewTest : public StripFixture {
public:
    // The row step of the default cells and captions.
    int RowStep() const { return strip->GetMargin() + strip->GetCaptionHeight() + strip->GetCellSize(); }
    // Measures a text with both a capital and a descender, so the height covers a full line of the
    // font at that size.
    static int TextHeight(int points) {
        Cbn2DDraw draw;
        draw.SetFont(CqvFont(CqvString("Arial"), points, 0));
        return draw.GetTextSize(CqvString("Gg")).height;
    }
    // The 8-bit RGBA pixels of an image, row by row.
    static std::vector<std::uint32_t> Pixels(const CqvImage* image) {
        // An image of another pixel type gives an empty vector instead of a failure.
        std::vector<std::uint32_t> out;
        const auto* rgba = dynamic_cast<const CqvImageT<CqvRGBA>*>(image);
        if (!rgba)
            return out;
        for (int y = 0; y < image->GetHeight(); ++y)
            for (int x = 0; x < image->GetWidth(); ++x) {
                const CqvRGBA& p = (*rgba)[y][x];
                // Packed as 0xRRGGBB; alpha is left out, so two images that differ in alpha alone
                // compare equal.
                out.push_back((std::uint32_t{p.red} << 16) | (std::uint32_t{p.green} << 8) | p.blue);
            }
        return out;
    }
    // Reads what was last painted into the window's surface, without alpha, so a test calls Redraw
    // before it looks.
    QRgb At(int x, int y) { return CpfWindowSurface::ImageOf(strip->GetWnd())->pixel(x, y) & 0xFFFFFFu; }
};

} // namespace

TEST_F(CqvImageStripViewTest, AnEmptyStripScrollsOverItsMarginsAndCaption) {
    TestStrip& s = Make(400, 300);
    EXPECT_TRUE(s.GetThumbnails().empty());
    s.UpdateExtent();
    // No thumbnails take up width, yet the scrollable extent still holds one margin of 14.
    EXPECT_EQ(s.GetExtentWidth(), 0);
    EXPECT_EQ(s.GetExtentSize().width, 14);
    EXPECT_EQ(s.GetExtentSize().height, 24 + 14);
    // An unknown shot gets nothing and changes nothing.
    s.AddThumbnail(12345);
    EXPECT_TRUE(s.GetThumbnails().empty());
    EXPECT_FALSE(s.RemoveThumbnail(12345));
    CqvRect r;
    EXPECT_FALSE(s.GetThumbnailRect(12345, r));
}

TEST_F(CqvImageStripViewTest, ThumbnailsFillRowsAndANarrowViewStacksThem) {
    TestStrip& wide = Make(800, 400);
    wide.AddAllThumbnails();
    ASSERT_EQ(wide.GetThumbnails().size(), 5u);
    // Landscapes of 128 x 96, centred in their cells of 128 + 14.
    for (int i = 0; i < kShots; ++i) {
        const CqvRect r = RectOf(i);
        // Shot 2 is the portrait. Its longer side fills the cell and the shorter one is centred:
        // (128 - 96) / 2 = 16, so its left is 14 + 284 + 16 = 314.
        const int w = i == 2 ? 96 : 128, h = i == 2 ? 128 : 96;
        EXPECT_EQ(r.left, 14 + 142 * i + (128 - w) / 2) << i;
        EXPECT_EQ(r.top, 14 + (128 - h) / 2) << i;
        EXPECT_EQ(r.Width(), w) << i;
        EXPECT_EQ(r.Height(), h) << i;
    }
    // The right edge of the fifth cell, 710, with no margin after it. This is below 800, so the
    // five fit in one row.
    EXPECT_EQ(wide.GetExtentWidth(), 14 + 142 * 4 + 128);

    // Narrower than a cell: each thumbnail takes the first column of its own row.
    TestStrip& narrow = Make(100, 400);
    narrow.AddAllThumbnails();
    ASSERT_EQ(narrow.GetThumbnails().size(), 5u);
    for (int i = 0; i < kShots; ++i) {
        const CqvRect r = RectOf(i);
        EXPECT_EQ(r.left, 14 + (128 - r.Width()) / 2) << i;
        EXPECT_EQ(r.top, 14 + RowStep() * i + (128 - r.Height()) / 2) << i;
    }
    // Between a cell and a cell with both margins: still one column.
    TestStrip& tight = Make(150, 400);
    // 150 lies between the cell of 128 and 128 + 2 * 14 = 156.
    tight.AddAllThumbnails();
    EXPECT_EQ(tight.GetThumbnails().size(), 5u);
    EXPECT_EQ(RectOf(1).left, 14);
    // A landscape fills the cell's width, so its left is the bare margin, while its 96 rows sit 16
    // below the cell's top.
    EXPECT_EQ(RectOf(1).top, 14 + RowStep() + 16);
}

TEST_F(CqvImageStripViewTest, StoredPositionsPlaceThumbnailsAndArrangingClearsThem) {
    // The arguments are top, then left, in units of the cell size. A top of exactly 0 marks the
    // shot as not placed, so the left of 2.0 has no effect and the first cell is used.
    Shot(0)->SetStripPosition(0.0, 2.0);  // not placed by the user
    Shot(1)->SetStripPosition(1.5, 2.0);  // placed
    Shot(3)->SetStripPosition(-0.5, 3.0); // placed, above the strip's top
    TestStrip& s = Make(800, 400);
    // Shots 2 and 4 get no notice, so the strip holds three thumbnails until it is arranged.
    for (int i : {0, 1, 3}) {
        CqvDatabaseShotLoadedNotifier loaded(ids[static_cast<std::size_t>(i)]);
        CqvPublisher::Publish(loaded);
    }
    EXPECT_EQ(RectOf(0).left, 14);
    EXPECT_EQ(RectOf(1).left, 2 * 128);
    // 1.5 * 128 is 192. A negative top is a valid place too: -0.5 * 128 gives -64 for shot 3.
    EXPECT_EQ(RectOf(1).top, 192);
    EXPECT_EQ(RectOf(3).left, 3 * 128);
    EXPECT_EQ(RectOf(3).top, -64);
    // The lowest bottom edge decides, here that of shot 1 at 192 + 96 = 288.
    EXPECT_EQ(s.GetExtentHeight(), 192 + 96);

    // A moved thumbnail keeps its place in the shot.
    CqvRect target(300, 40, 428, 136);
    // The target has the thumbnail's own size of 128 x 96. The shot stores the corner divided by
    // the cell size: 40 / 128 = 0.3125 and 300 / 128 = 2.34375.
    ASSERT_TRUE(s.MoveThumbnail(ids[0], target));
    double top = 0, left = 0;
    Shot(0)->GetStripPosition(top, left);
    EXPECT_DOUBLE_EQ(top, 40.0 / 128);
    EXPECT_DOUBLE_EQ(left, 300.0 / 128);

    // Arranging also brings in the two shots that had no thumbnail yet, and resets the positions
    // kept in the shots to 0, the value for not placed.
    s.ArrangeThumbnails();
    ASSERT_EQ(s.GetThumbnails().size(), 5u);
    for (int i = 0; i < kShots; ++i) {
        Shot(i)->GetStripPosition(top, left);
        EXPECT_EQ(top, 0.0) << i;
        EXPECT_EQ(left, 0.0) << i;
    }
    // Laid out afresh from the first cell.
    EXPECT_EQ(RectOf(0).left, 14);
    EXPECT_EQ(RectOf(1).left, 14 + 142);

    // A stored position far outside any strip is taken as not placed.
    Shot(4)->SetStripPosition(1e300, 5.0);
    s.RemoveThumbnail(ids[4]);
    // 1e300 times the cell size is far beyond an int, so the stored place is refused. The false
    // result reports that, not a missing thumbnail: the next lines find one laid out in the normal
    // way.
    EXPECT_FALSE(s.RestoreThumbnail(ids[4]));
    ASSERT_NE(s.GetThumbnail(ids[4]), nullptr);
    EXPECT_GE(RectOf(4).left, 14);
}

TEST_F(CqvImageStripViewTest, APortraitIsCentredInItsCellAndTurnsAboutItsCentre) {
    TestStrip& s = Make(800, 400);
    s.AddAllThumbnails();
    CqvThumbnail* portrait = s.GetThumbnail(ids[2]);
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->GetImage()->GetWidth(), 96);
    EXPECT_EQ(portrait->GetImage()->GetHeight(), 128);
    EXPECT_EQ(portrait->GetImage()->GetType(), 4);
    const int cellLeft = 14 + 2 * 142;
    EXPECT_EQ(portrait->GetRect().left, cellLeft + 16);

    // Pixels, centre and rectangle are copied now, because the turns below change the thumbnail in
    // place.
    const std::vector<std::uint32_t> before = Pixels(portrait->GetImage());
    const CqvPoint centre = portrait->GetCentre();
    const CqvRect rect = portrait->GetRect();

    // Turned a quarter clockwise by the shot kernel: wider, same centre.
    Shot(2)->SetRotation(1);
    CqvShotTransformationChangeNotifier turned(1);
    // The notifier is built with the rotation just set, and AddShot takes the one the shot had
    // before. The way back therefore has the two values exchanged.
    turned.AddShot(ids[2], 0);
    CqvPublisher::Publish(turned);
    EXPECT_EQ(portrait->GetImage()->GetWidth(), 128);
    EXPECT_EQ(portrait->GetImage()->GetHeight(), 96);
    // 128 wide, the picture fills the cell from 298. The centre has not moved: 314 + 96 / 2 and
    // 298 + 128 / 2 are both 362.
    EXPECT_EQ(portrait->GetRect().left, cellLeft);
    EXPECT_EQ(portrait->GetCentre().x, centre.x);
    EXPECT_EQ(portrait->GetCentre().y, centre.y);

    // And back: the turn is undone with code 2.
    Shot(2)->SetRotation(0);
    CqvShotTransformationChangeNotifier back(0);
    back.AddShot(ids[2], 1);
    CqvPublisher::Publish(back);
    // A quarter turn just moves pixels about, so turning back must restore them exactly, with no
    // scaling in between.
    EXPECT_EQ(Pixels(portrait->GetImage()), before);
    EXPECT_EQ(portrait->GetRect().left, rect.left);
    EXPECT_EQ(portrait->GetRect().top, rect.top);
    EXPECT_EQ(portrait->GetCentre().x, centre.x);

    // The same codes straight on the thumbnail.
    ASSERT_TRUE(portrait->ApplyOrientation(1, false));
    EXPECT_NE(Pixels(portrait->GetImage()), before);
    // Code 2 undoes code 1. A code that is not known, such as 9 below, is refused with false.
    ASSERT_TRUE(portrait->ApplyOrientation(2, false));
    EXPECT_EQ(Pixels(portrait->GetImage()), before);
    EXPECT_FALSE(portrait->ApplyOrientation(9, false));

    // A shot that is already turned gets its thumbnail turned.
    Shot(3)->SetRotation(2);
    // Removed first so that the thumbnail is built again, this time from a shot that is already
    // turned; its width goes from 128 to 96.
    s.RemoveThumbnail(ids[3]);
    s.AddThumbnail(ids[3]);
    EXPECT_EQ(s.GetThumbnail(ids[3])->GetImage()->GetWidth(), 96);
    // The copy belongs to the caller, so a unique_ptr takes it.
    std::unique_ptr<CqvImage> copy(s.CopyThumbnailImage(ids[3]));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Pixels(copy.get()), Pixels(s.GetThumbnail(ids[3])->GetImage()));
}

TEST_F(CqvImageStripViewTest, ShotsAddedRemovedAndTheDocumentEmptied) {
    TestStrip& s = Make(800, 400);
    // The database already holds these shots; the notices alone make the strip show them.
    for (int i = 0; i < 3; ++i) {
        CqvAddShotNotifier added(ids[static_cast<std::size_t>(i)]);
        CqvPublisher::Publish(added);
    }
    EXPECT_EQ(s.GetThumbnails().size(), 3u);
    // Several shots in one notifier, one of them already shown.
    CqvAddShotNotifier more;
    more.AddId(ids[2]);
    more.AddId(ids[3]);
    more.AddId(ids[4]);
    CqvPublisher::Publish(more);
    EXPECT_EQ(s.GetThumbnails().size(), 5u);
    // Five and not six: the shot that was already shown is not read again.
    EXPECT_EQ(s.loads, 5);

    // RemoveShot hands the shot over, and it is kept until the end of the test, past the notice
    // that names its id.
    std::unique_ptr<CqvShot> gone(kernel.GetDatabase()->RemoveShot(ids[4], false));
    CqvReleaseShotNotifier released(ids[4]);
    CqvPublisher::Publish(released);
    EXPECT_EQ(s.GetThumbnails().size(), 4u);
    EXPECT_EQ(s.GetThumbnail(ids[4]), nullptr);
    // The extent shrinks to the right edge of what is left, 14 + 3 * 142 + 128 = 568.
    EXPECT_EQ(s.GetExtentWidth(), RectOf(3).right);

    // A shot without a readable image gets no thumbnail.
    auto* broken = new CqvShot;
    broken->SetImage(CqvString(folder + "/missing.ppm"), CqvShot::kPlane);
    const std::int32_t brokenId = kernel.GetDatabase()->AddShot(broken, false);
    CqvAddShotNotifier addedBroken(brokenId);
    CqvPublisher::Publish(addedBroken);
    EXPECT_EQ(s.GetThumbnail(brokenId), nullptr);
    EXPECT_EQ(s.GetThumbnails().size(), 4u);

    CqvDatabaseEmptiedNotifier emptied;
    CqvPublisher::Publish(emptied);
    EXPECT_TRUE(s.GetThumbnails().empty());
    EXPECT_EQ(s.GetExtentWidth(), 0);
    // Back to the extent of a strip that never had thumbnails.
    EXPECT_EQ(s.GetExtentSize().width, 14);
}

TEST_F(CqvImageStripViewTest, ANewThumbnailSizeScalesWithoutReadingLargeEnoughImages) {
    TestStrip& s = Make(800, 600);
    s.AddAllThumbnails();
    ASSERT_EQ(s.loads, 5);
    const CqvRect second = RectOf(1);

    preferences.SetThumbnailSize(64);
    // The new size takes effect through this notice, so the preference has to be set before it is
    // published.
    CqvNotifier smaller(CqvImageStripView::kPreferencesClass, CqvImageStripView::k2DTexturePrefsChanged);
    CqvPublisher::Publish(smaller);
    EXPECT_EQ(s.loads, 5); // scaled from the thumbnails themselves
    EXPECT_EQ(s.GetCellSize(), 64);
    // The margin shrinks with the cell, from 14 to 7: the left goes from 14 + 142 = 156 to 7 + 71
    // = 78, and the top from 30 to 15.
    EXPECT_EQ(RectOf(1).left, second.left / 2);
    EXPECT_EQ(RectOf(1).top, second.top / 2);
    EXPECT_EQ(s.GetThumbnail(ids[1])->GetImage()->GetWidth(), 64);
    EXPECT_EQ(s.GetThumbnail(ids[2])->GetImage()->GetHeight(), 64);

    preferences.SetThumbnailSize(256);
    CqvNotifier larger(CqvImageStripView::kPreferencesClass, CqvImageStripView::k2DTexturePrefsChanged);
    CqvPublisher::Publish(larger);
    EXPECT_EQ(s.loads, 10); // too small to scale up: every shot image read again
    EXPECT_EQ(s.GetThumbnail(ids[2])->GetImage()->GetHeight(), 256);
    // At 256 the margin is 28, so the left is 28 + 256 + 28 = 312, which is 78 * 4.
    EXPECT_EQ(RectOf(1).left, second.left / 2 * 4);
}

TEST_F(CqvImageStripViewTest, CaptionsTakeEightPointsBelowCellSize96) {
    const int small = TextHeight(8), large = TextHeight(10);
    // If both sizes measured the same, the height checks below could not tell one font from the
    // other.
    ASSERT_LT(small, large);
    TestStrip& s = Make(800, 600);
    for (const auto& [size, points, height] : {std::tuple{95, 8, small}, std::tuple{96, 10, large}}) {
        preferences.SetThumbnailSize(size);
        // No notice is published here; the thumbnails are removed and added again to pick up the
        // new size.
        s.RemoveAllThumbnails(true);
        s.AddAllThumbnails();
        EXPECT_EQ(s.GetCaptionFont().GetSize(), points) << size;
        EXPECT_EQ(s.GetCaptionFont().GetFace(), CqvString("Arial"));
        s.Redraw();
        EXPECT_EQ(s.GetCaptionHeight(), height) << size;
    }
    s.SetShowCaptions(false);
    s.Redraw();
    EXPECT_EQ(s.GetCaptionHeight(), 0);
}

TEST_F(CqvImageStripViewTest, SelectedThumbnailsAreFramedAndCaptionedInTheHighlight) {
    preferences.Set2DBkColor(CqvColor(0, 128, 0));
    TestStrip& s = Make(800, 400);
    s.AddAllThumbnails();
    kernel.SelectOnly(ids[1]);
    s.Redraw();
    const QRgb highlight = (10u << 16) | (36u << 8) | 106u; // the fixed system highlight
    const CqvRect sel = RectOf(1), plain = RectOf(0);
    // The middle of the caption band, which begins one pixel below the picture. Both thumbnails
    // are landscapes in one row, so the same y serves for the two.
    const int caption = sel.bottom + 1 + s.GetCaptionHeight() / 2;
    // The frame's line, the caption band's edge (beside the text) and the background.
    EXPECT_EQ(At(sel.left, (sel.top + sel.bottom) / 2), highlight);
    EXPECT_EQ(At(sel.left + 1, caption), highlight);
    EXPECT_EQ(At(plain.left + 1, caption), 0xFFFFFFu);
    EXPECT_NE(At(plain.left, (plain.top + plain.bottom) / 2), highlight);
    EXPECT_EQ(At(5, 5), 0x008000u);
    // The picture itself, inside the frame.
    const QRgb inside = At((plain.left + plain.right) / 2, (plain.top + plain.bottom) / 2);
    // Shifting out blue leaves red * 256 + green, so 200 checks both at once and leaves blue open.
    EXPECT_EQ(inside >> 8, 200u); // red 0, green 200 of the first photograph

    // A selection change repaints.
    kernel.SelectOnly(ids[0]);
    s.Redraw();
    EXPECT_EQ(At(plain.left + 1, caption), highlight);
    EXPECT_EQ(At(sel.left + 1, caption), 0xFFFFFFu);
}

TEST_F(CqvImageStripViewTest, HitsIncludeTheCaptionAndABandOfNoWidthStillMeetsThumbnails) {
    TestStrip& s = Make(800, 400);
    s.AddAllThumbnails();
    const CqvRect r = RectOf(1);
    std::vector<std::int32_t> hit;
    // Returns the id that was hit and also puts it in the vector, which is cleared between calls
    // so that a check sees the ids of one call.
    EXPECT_EQ(s.HitTest(CqvPoint(r.left, r.top), hit), ids[1]);
    EXPECT_EQ(hit, std::vector<std::int32_t>{ids[1]});
    hit.clear();
    // The right edge still counts as inside, and the caption below the picture belongs to the
    // thumbnail. One pixel further right nothing is hit, and the result is 0.
    EXPECT_EQ(s.HitTest(CqvPoint(r.right, r.bottom + s.GetCaptionHeight() + 2), hit), ids[1]);
    hit.clear();
    EXPECT_EQ(s.HitTest(CqvPoint(r.right + 1, r.top), hit), 0);
    EXPECT_TRUE(hit.empty());

    // A vertical line through the second and third cells' middle.
    s.UpdateArea(CqvRect(r.left + 5, 0, r.left + 5, 300));
    // The line stands at x = 156 + 5 = 161, within the second thumbnail alone.
    EXPECT_EQ(Selected(), std::vector<std::int32_t>{ids[1]});
    // Height 50 crosses the landscapes, which start at 30, as well as the portrait, which starts
    // at 14.
    s.UpdateArea(CqvRect(0, 50, 800, 50));
    EXPECT_EQ(Selected().size(), 5u);
    // A band of no size in the margin meets nothing, and so clears the selection made before.
    s.UpdateArea(CqvRect(0, 0, 0, 0));
    EXPECT_TRUE(Selected().empty());
}

// A wheel notch and a scroll bar's arrow move the strip by a row of cells.
TEST_F(CqvImageStripViewTest, AWheelNotchAndAnArrowMoveByARow) {
    TestStrip& s = Make(100, 300);
    s.AddAllThumbnails();
    // Leaves room for three rows of scrolling in a view 300 high; otherwise the end of the range
    // would cut the moves below short.
    ASSERT_GT(s.GetExtentSize().height, 3 * RowStep() + 300);
    // Adding scrolled to the last; the wheel turned far up comes to the top.
    s.OnMouseWheel(CqvToolEvent(&s, CqvToolEvent::kWheel, CqvPoint(5, 5), std::int16_t(20)));
    ASSERT_EQ(s.GetScrollPosition().y, 0);
    // Negative notches go down: -1 leads to row 1, -2 more to row 3, and +1 back to row 2.
    s.OnMouseWheel(CqvToolEvent(&s, CqvToolEvent::kWheel, CqvPoint(5, 5), std::int16_t(-1)));
    EXPECT_EQ(s.GetScrollPosition().y, RowStep());
    s.OnMouseWheel(CqvToolEvent(&s, CqvToolEvent::kWheel, CqvPoint(5, 5), std::int16_t(-2)));
    EXPECT_EQ(s.GetScrollPosition().y, 3 * RowStep());
    s.OnMouseWheel(CqvToolEvent(&s, CqvToolEvent::kWheel, CqvPoint(5, 5), std::int16_t(1)));
    EXPECT_EQ(s.GetScrollPosition().y, 2 * RowStep());
    CgdScrollBar* bar = s.GetScrollBar(CbnWnd::kVertical);
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->GetLineStep(), RowStep());
    // Zoomed in, a row is larger.
    s.ZoomIn(100);
    // ZoomIn(100) doubles the zoom, so the arrow's step has to double with the height of a row.
    EXPECT_DOUBLE_EQ(s.GetScrollBar(CbnWnd::kVertical)->GetLineStep(), 2 * RowStep());
}
