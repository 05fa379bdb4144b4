// The slide strip of the document's shots: cell layout and wrapping, the
// thumbnail sizes, the drawing of cells, images and names, the display
// modes, rectangle picking and the strip that follows the selected material.
#include "ShotStripTestSupport.h"

#include "app/views/Ctf2DTextureMaterialView.h"

#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

using namespace shotstrip;

namespace {

// Fills a document with shots of one plain colour each, makes strips of chosen widths over it and
// checks cell rectangles, extents, picks and single pixels. Since the colours are flat, one pixel
// is enough to tell image, cell and background apart. Pixels are read with At after a call to
// Paint, which must follow every change of mode or picks. For the material strip, painting is also
// the moment when it takes its picks from the selected material.
const CqvColor kRed(200, 30, 30), kGreen(30, 160, 40), kBlue(40, 40, 210);
const CqvColor kBackground(220, 220, 220);

class SlideStripTest : public ShotStripFixture {
public:
    // Three landscape shots of 640 x 480.
    void ThreeShots() {
        a = AddShot("a", 640, 480, kRed);
        b = AddShot("b", 640, 480, kGreen);
        c = AddShot("c", 640, 480, kBlue);
    }
    // Ids of the shots, 0 until a test adds them.
    std::int32_t a = 0, b = 0, c = 0;
    // Textures outlive the materials that use them, which go with the document.
    std::unique_ptr<CsgFileTextureExtracted> extracted = std::make_unique<CsgFileTextureExtracted>();
    std::unique_ptr<CsgFileTexture> plainFile = std::make_unique<CsgFileTexture>();
};

// The test for wrapping uses the right edge of the next cell. That edge is at 324, so a width of
// 330 keeps the third cell in the row, while 320 sends it to the second row at y = 116. The extent
// ends at the last cell's edge without a closing gap: 216 wide and 216 high in the wrapped case.
// Adding cells singly and arranging them all must agree.
TEST_F(SlideStripTest, CellsFillRowsAndWrapWhereTheNextCellWouldNotFit) {
    const struct {
        int width;
        CqvPoint third;
        int extentWidth, extentHeight;
    } cases[] = {
        // After the second cell 330 is compared with 116 + 200 + 8 = 324.
        {330, CqvPoint(224, 8), 324, 108},
        {320, CqvPoint(8, 116), 216, 216},
    };
    ThreeShots();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.width);
        Ctf2DShotsView& s = Make(k.width, 400);
        // Placed one by one as they come ...
        s.AddAllThumbnails();
        EXPECT_EQ(RectOf(a), (Box{8, 8, 108, 108}));
        EXPECT_EQ(RectOf(b), (Box{116, 8, 216, 108}));
        EXPECT_EQ(RectOf(c), (Box{k.third.x, k.third.y, k.third.x + 100, k.third.y + 100}));
        EXPECT_EQ(s.GetExtentWidth(), k.extentWidth);
        EXPECT_EQ(s.GetExtentHeight(), k.extentHeight);
        // ... and laid out again from scratch.
        s.ArrangeThumbnails();
        EXPECT_EQ(RectOf(a), (Box{8, 8, 108, 108}));
        EXPECT_EQ(RectOf(b), (Box{116, 8, 216, 108}));
        EXPECT_EQ(RectOf(c), (Box{k.third.x, k.third.y, k.third.x + 100, k.third.y + 100}));
        EXPECT_EQ(s.GetExtentWidth(), k.extentWidth);
        EXPECT_EQ(s.GetExtentHeight(), k.extentHeight);
    }
}

// At a width of 60 not even one cell fits. The first cell of a row is placed regardless, so
// wrapping gives one cell per row, 108 apart, instead of looking for a fitting row for ever.
TEST_F(SlideStripTest, AViewNarrowerThanACellStacksTheCellsInOneColumn) {
    ThreeShots();
    Make(60, 400).AddAllThumbnails();
    EXPECT_EQ(RectOf(a), (Box{8, 8, 108, 108}));
    EXPECT_EQ(RectOf(b), (Box{8, 116, 108, 216}));
    EXPECT_EQ(RectOf(c), (Box{8, 224, 108, 324}));
}

TEST_F(SlideStripTest, ANewCellGoesAfterTheLastOfItsRowEvenWithAGapBefore) {
    ThreeShots();
    Ctf2DShotsView& s = Make(600, 400);
    s.AddAllThumbnails();
    // The first cell goes; its column stays free, as the row's others
    // take every column to their left.
    s.RemoveThumbnail(a);
    const std::int32_t d = AddShot("d", 640, 480, kRed);
    s.AddThumbnail(d);
    // One place after c: 224 + 100 + 8 = 332. It ends at 432, well within 600, so nothing forces a
    // new row.
    EXPECT_EQ(RectOf(d), (Box{332, 8, 432, 108}));
}

// Numbers outside 0 to 2 fall back to the middle preset. Landscape images get the cell size less
// 14 and portrait ones the cell size less 24.
TEST_F(SlideStripTest, ThumbnailSizePresets) {
    const struct {
        int preset, cell, landscape, portrait;
    } cases[] = {{0, 80, 66, 56}, {1, 100, 86, 76}, {2, 120, 106, 96}, {7, 100, 86, 76}, {-1, 100, 86, 76}};
    Ctf2DShotsView& s = Make(300, 200);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.preset);
        // Starts each row from the large preset. Without it the rows for 7 and -1 would find the
        // size 100 already there and pass even if the call did nothing.
        s.SetThumbnailSize(2);
        s.SetThumbnailSize(k.preset);
        EXPECT_EQ(s.GetCellSize(), k.cell);
        EXPECT_EQ(s.GetLandscapeSize(), k.landscape);
        EXPECT_EQ(s.GetPortraitSize(), k.portrait);
        EXPECT_EQ(s.GetThumbnailImageSize(), k.landscape);
    }
}

// The longer side is scaled to the size for its orientation and the other follows: 640 x 480
// becomes 86 x 64, the half pixel being dropped, and 480 x 640 becomes 57 x 76.
TEST_F(SlideStripTest, LandscapeAndPortraitImagesSitAboveTheCellCentre) {
    const std::int32_t wide = AddShot("wide", 640, 480, kRed);
    const std::int32_t high = AddShot("high", 480, 640, kGreen);
    Make(330, 200).AddAllThumbnails();
    const CqvImage* wideImage = strip->GetThumbnail(wide)->GetImage();
    const CqvImage* highImage = strip->GetThumbnail(high)->GetImage();
    ASSERT_NE(wideImage, nullptr);
    ASSERT_NE(highImage, nullptr);
    EXPECT_EQ(wideImage->GetWidth(), 86);
    EXPECT_EQ(wideImage->GetHeight(), 64);
    EXPECT_EQ(highImage->GetWidth(), 57);
    EXPECT_EQ(highImage->GetHeight(), 76);
    // The portrait shot was added last, so the image size now stands at the portrait value; the
    // presets test, which loads no image, finds the landscape one.
    EXPECT_EQ(strip->GetThumbnailImageSize(), 76);

    Paint();
    const QRgb white = Rgb(CqvColor(255, 255, 255));
    const struct {
        std::int32_t id;
        QRgb colour;
        int left, top, width, height; // of the image, in view pixels
    } cases[] = {
        // (100 - 86) / 2 = 7 across; (100 - 64) / 2 - 3 = 15 down.
        {wide, Rgb(kRed), 8 + 7, 8 + 15, 86, 64},
        // (100 - 57) / 2 = 21 across; (100 - 76) / 2 - 5 = 7 down.
        {high, Rgb(kGreen), 116 + 21, 8 + 7, 57, 76},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        // The last pixel inside the image, hence the - 1.
        const int right = k.left + k.width - 1, bottom = k.top + k.height - 1;
        EXPECT_EQ(At(k.left, k.top), k.colour);
        EXPECT_EQ(At(right, bottom), k.colour);
        // Together with the two corner pixels these four neighbours pin down all four sides, so a
        // shift or a size wrong by one pixel is caught.
        EXPECT_EQ(At(k.left, k.top - 1), white);
        EXPECT_EQ(At(k.left - 1, k.top), white);
        EXPECT_EQ(At(right + 1, bottom), white);
        EXPECT_EQ(At(right, bottom + 1), white);
    }
}

// Mode 1 shows only the picked cells, mode 2 only those not picked, and mode 3 shows all with the
// picked ones highlighted. The same pick of b therefore gives opposite pictures in modes 1 and 2.
TEST_F(SlideStripTest, DisplayModesChooseAndHighlightTheCells) {
    ThreeShots();
    Ctf2DShotsView& s = Make(330, 200);
    s.AddAllThumbnails();
    const QRgb white = Rgb(CqvColor(255, 255, 255)), back = Rgb(kBackground);
    const QRgb highlight = SystemRgb(COLOR_HIGHLIGHT);
    const QRgb border = Rgb(CqvColor(100, 100, 100));
    enum Look { kNone, kPlain, kHighlighted };
    const struct {
        int mode;
        Picks picks;
        Look looks[3];
    } cases[] = {
        {1, {}, {kNone, kNone, kNone}},
        {1, {b}, {kNone, kPlain, kNone}},
        {2, {b}, {kPlain, kNone, kPlain}},
        {2, {}, {kPlain, kPlain, kPlain}},
        {3, {a, c}, {kHighlighted, kPlain, kHighlighted}},
    };
    const std::int32_t ids[3] = {a, b, c};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << ", " << k.picks.size() << " picked");
        s.SetDisplayMode(k.mode);
        s.SetPickedShots(k.picks);
        Paint();
        for (int i = 0; i < 3; ++i) {
            const CqvRect r = CellOf(ids[i]);
            // Above the image, inside the cell; on the left edge; in the shadow.
            const QRgb fill = At(r.left + 50, r.top + 5);
            const QRgb edge = At(r.left, r.top + 50);
            const QRgb shadow = At(r.right + 2, r.top + 50);
            switch (k.looks[i]) {
            case kNone:
                EXPECT_EQ(fill, back) << i;
                EXPECT_EQ(edge, back) << i;
                EXPECT_EQ(shadow, back) << i;
                break;
            case kPlain:
                EXPECT_EQ(fill, white) << i;
                EXPECT_EQ(edge, border) << i;
                EXPECT_EQ(shadow, Rgb(CqvColor(185, 185, 185))) << i;
                break;
            case kHighlighted:
                EXPECT_EQ(fill, highlight) << i;
                EXPECT_EQ(edge, highlight) << i;
                break;
            }
        }
        // Hidden cells still count in the extent.
        EXPECT_EQ(s.GetExtentWidth(), 324);
    }
}

// The strip holds a single cell, so whatever is found beside it in the caption's rows could only
// come from the name running over.
TEST_F(SlideStripTest, NamesAreDrawnInsideTheirCellOnly) {
    const std::int32_t id = AddShot("a shot whose name runs far past both edges of its cell", 640, 480, kRed);
    Ctf2DShotsView& s = Make(400, 200);
    s.AddThumbnail(id);
    Paint();
    const CqvRect r = CellOf(id);
    const int top = r.bottom - s.GetCaptionGap() - s.GetCaptionHeight();
    const int bottom = r.bottom - s.GetCaptionGap();
    // With a caption of no height the loops below would run over no rows and the background checks
    // would pass without testing anything.
    ASSERT_GT(s.GetCaptionHeight(), 5);
    int inked = 0;
    for (int y = top; y < bottom; ++y) {
        // Two pixels are left out on each side, so the cell's border isn't counted as part of the
        // name.
        for (int x = r.left + 2; x < r.right - 2; ++x)
            if (At(x, y) != Rgb(CqvColor(255, 255, 255)))
                ++inked;
        // Past the shadow on the right and left of the cell: background.
        for (int x = r.right + s.GetShadowOffset() + 1; x < r.right + 60; ++x)
            ASSERT_EQ(At(x, y), Rgb(kBackground)) << x << "," << y;
        for (int x = 0; x < r.left; ++x)
            ASSERT_EQ(At(x, y), Rgb(kBackground)) << x << "," << y;
    }
    EXPECT_GT(inked, 20) << "the name is drawn in the cell";
}

// An empty rectangle picks nothing even when it lies over a cell, but a width of one pixel is
// enough. Corners are put in order first: (130, 60) to (20, 20) covers x 20 to 130 and so meets a
// and b. The range 108 to 116 is exactly the gap between those two, and sharing an edge with a
// cell doesn't count as meeting it.
TEST_F(SlideStripTest, RectanglePickingNeedsAnAreaAndFollowsPickAdds) {
    ThreeShots();
    Ctf2DShotsView& s = Make(330, 200);
    s.AddAllThumbnails();
    const struct {
        const char* name;
        CqvRect rect;
        bool adds;
        Picks before, after;
    } cases[] = {
        {"zero width over a cell", CqvRect(50, 0, 50, 200), true, {}, {}},
        {"zero height over a cell", CqvRect(0, 50, 330, 50), true, {}, {}},
        {"one pixel wide", CqvRect(50, 0, 51, 200), true, {}, {a}},
        {"corners given backwards", CqvRect(130, 60, 20, 20), true, {c}, {a, b, c}},
        {"touching an edge only", CqvRect(108, 0, 116, 200), true, {}, {}},
        {"removing", CqvRect(120, 50, 230, 60), false, {a, b, c}, {a}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        s.SetPickedShots(k.before);
        s.SetPickAdds(k.adds);
        s.PickInRect(k.rect);
        EXPECT_EQ(Picked(), k.after);
    }
}

// Shot b is in the document but was given no thumbnail, so it stays unpicked.
TEST_F(SlideStripTest, PickAllTakesTheShotsWithThumbnails) {
    ThreeShots();
    Ctf2DShotsView& s = Make(330, 200);
    s.AddThumbnail(a);
    s.AddThumbnail(c);
    s.PickAll();
    EXPECT_EQ(Picked(), (Picks{a, c}));
    Picks same = Picked();
    s.GetPickedShots(same);
    s.UnpickAll();
    EXPECT_TRUE(Picked().empty());
}

// The shot left out takes no place, so c moves up to the second cell.
TEST_F(SlideStripTest, TextureShotsAreTheShotsUsedForTextures) {
    ThreeShots();
    Database()->GetShot(b)->SetUsedForTextures(false);
    Ctf2DShotsView& s = Make(330, 200);
    s.ShowTextureShots();
    EXPECT_NE(s.GetThumbnail(a), nullptr);
    EXPECT_EQ(s.GetThumbnail(b), nullptr);
    EXPECT_NE(s.GetThumbnail(c), nullptr);
    EXPECT_EQ(RectOf(c), (Box{116, 8, 216, 108}));
}

// Shot b has an entry in the document but no photograph, while c + 1000 is an id the document
// doesn't know. Neither leaves a gap: c gets the second place.
TEST_F(SlideStripTest, AShotWithoutPhotographOrUnknownGetsNoCell) {
    a = AddShot("a", 640, 480, kRed);
    b = Database()->AddShot(new CqvShot, false);
    c = AddShot("c", 640, 480, kBlue);
    Ctf2DShotsView& s = Make(330, 200);
    s.AddAllThumbnails();
    s.AddThumbnail(c + 1000);
    EXPECT_NE(s.GetThumbnail(a), nullptr);
    EXPECT_EQ(s.GetThumbnail(b), nullptr);
    EXPECT_EQ(s.GetThumbnail(c + 1000), nullptr);
    EXPECT_EQ(RectOf(c), (Box{116, 8, 216, 108}));
}

// The strip takes its picks from the material when exactly one is selected. An extracted texture
// gives its own shots, another texture leaves the picks alone, and no texture empties them.
TEST_F(SlideStripTest, TheMaterialStripFollowsTheSelectedMaterialsExtractedTexture) {
    ThreeShots();
    CqvCollection<CqvShot*> shots;
    shots.Add(Database()->GetShot(b));
    shots.Add(Database()->GetShot(c));
    extracted->SetShots(shots);

    auto* fromShots = new CsgTexturableColorMaterial;
    auto* fromFile = new CsgTexturableColorMaterial;
    auto* plain = new CsgTexturableColorMaterial;
    const std::int32_t withExtracted = Database()->AddEntity(fromShots, false);
    const std::int32_t withFile = Database()->AddEntity(fromFile, false);
    const std::int32_t untextured = Database()->AddEntity(plain, false);
    fromShots->SetTexture(extracted.get());
    fromFile->SetTexture(plainFile.get());

    auto& s = Make<Ctf2DTextureMaterialView>(330, 200);
    s.SetThumbnailSize(0);
    // Only picked shots are shown, and with selection mode 0 clicks can't pick any, so the picks
    // come from the material or from the test itself.
    s.SetDisplayMode(1);
    s.SetSelectionMode(0);
    s.SetMaterialMode(true);
    s.ShowTextureShots();

    const struct {
        const char* name;
        std::vector<std::int32_t> selected;
        Picks before, after;
    } cases[] = {
        {"extracted texture", {withExtracted}, {a}, {b, c}},
        {"another texture keeps the picks", {withFile}, {a}, {a}},
        {"an untextured material empties them", {untextured}, {a}, {}},
        {"two materials: nothing done", {withExtracted, untextured}, {a}, {a}},
        {"nothing selected", {}, {a}, {a}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The selection is built up one by one below, so what the previous row selected has to go
        // first.
        Kernel().ClearSelectionOfKind(4, false);
        for (std::int32_t id : k.selected)
            Kernel().AddToSelection(id);
        // Set after the selection and before painting. The first row ends with b and c although a
        // was set last, which shows that the picks are taken over during the paint.
        s.SetPickedShots(k.before);
        Paint();
        EXPECT_EQ(Picked(), k.after);
    }

    // Only the picked shots get new cells, from the first place on.
    Kernel().SelectOnly(withExtracted);
    Paint();
    // Preset 0 makes cells of 80, so the places start at 8 and 96. Shot a isn't picked and holds
    // no place, and the third place, from 184 on, must show background.
    EXPECT_EQ(RectOf(b), (Box{8, 8, 88, 88}));
    EXPECT_EQ(RectOf(c), (Box{96, 8, 176, 88}));
    EXPECT_EQ(At(8 + 40, 8 + 4), Rgb(CqvColor(255, 255, 255)));
    EXPECT_EQ(At(96 + 40, 8 + 4), Rgb(CqvColor(255, 255, 255)));
    EXPECT_EQ(At(184 + 40, 8 + 4), Rgb(kBackground));
    Kernel().ClearSelectionOfKind(4, false);
}

TEST_F(SlideStripTest, WithoutADocumentTheStripShowsOnlyItsBackground) {
    ThreeShots();
    Ctf2DShotsView& s = Make(330, 200);
    s.AddAllThumbnails();
    // The strip outlives the document here. It has to give up its kernel and still be able to
    // paint, without drawing the cells it had laid out.
    document.reset();
    EXPECT_EQ(s.GetKernel(), nullptr);
    Paint();
    // Above the scroll bar, which the strip's extent asks for.
    for (int y = 0; y < 170; y += 7)
        for (int x = 0; x < 320; x += 7)
            ASSERT_EQ(At(x, y), Rgb(kBackground)) << x << "," << y;
}

} // namespace
