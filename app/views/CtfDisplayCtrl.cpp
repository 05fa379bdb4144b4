/*
 * Builds a panel of display-option controls and keeps it in step with the active draw context.
 * CreateChildren waits for a window, registers the picture strips, then nests two tool bar groups
 * and a push button, with each option control bound to a data id. The button pictures are computed
 * pixel by pixel here, so the strips must be in the resource table before a control is told which
 * cell of them to show. On idle the panel packs the context's options into one integer and asks
 * the command handler for a refresh when it differs from the last one. FindControl searches the
 * nesting that CreateChildren sets up, so the two must change together.
 */
#include "app/views/CtfDisplayCtrl.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/shell/CtfDoc.h"
#include "platform/win/CpfResourceTable.h"
#include "scene/graph/CsgDrawContext.h"
#include "toolkit/controls/CbnToolTip.h"
#include "toolkit/inputs/CgdBitmapCheckBox.h"
#include "toolkit/inputs/CgdBitmapRadioButton.h"
#include "toolkit/inputs/CgdButtonGroup.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"
#include "toolkit/core/CqvLabel.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kImageSize = 24;
// Must match the cases of GlyphPixel, numbered 0 to 12; a cell beyond them would come out as plain
// ground. The strip is 13 * 24 = 312 pixels wide.
constexpr int kImageCount = 13;
// Off: normal, disabled, hot; on: the same three pressed in.
constexpr int kOffBitmaps[3] = {3016, 3011, 3014};
// Both arrays follow the argument order of SetRowBitmaps, and RegisterBitmaps repeats the same six
// ids with their colours, so a changed id has to change there as well.
constexpr int kOnBitmaps[3] = {3013, 3012, 3015};

constexpr std::int32_t kDrawingModeId = 15000580;

struct Rgb {
    std::uint8_t r, g, b;
};

// Whether pixel (x, y) of the 24 x 24 image belongs to the glyph of the
// option: simple shapes, one per option, that tell the buttons apart.
bool GlyphPixel(int image, int x, int y) {
    const int cx = x - 12, cy = y - 12;
    // A one-pixel outline from 4 to 19. The range tests are needed because x == 4 alone would mark
    // the whole column of the cell.
    const bool frame = (x == 4 || x == 19 || y == 4 || y == 19) && x >= 4 && x <= 19 && y >= 4 && y <= 19;
    switch (image) {
    case 0: // wireframe: a box with its diagonal
        return frame || (x == y && x >= 4 && x <= 19);
    case 1: // texture: a checker
        return x >= 4 && x <= 19 && y >= 4 && y <= 19 && ((x / 4 + y / 4) % 2 == 0);
    case 2: // solid: a filled box
        return x >= 4 && x <= 19 && y >= 4 && y <= 19;
    case 3: // 3D objects: a cube's front and back
        // The second square is the first one moved by (4, -4), which takes it exactly to the
        // cell's limits at x = 23 and y = 0.
        return frame || ((x == 8 || x == 23 || y == 0 || y == 15) && x >= 8 && x <= 23 && y >= 0 && y <= 15);
    case 4: // back-face culling: half a box
        return frame && x <= 12;
    case 5: // face normals: a face and its normal
        return (y == 18 && x >= 3 && x <= 20) || (x == 12 && y >= 4 && y <= 18) ||
               (y == 5 && std::abs(cx) <= 2);
    case 6: // smart edges: a thick outline
        return (x >= 4 && x <= 19 && y >= 4 && y <= 19) && !(x >= 7 && x <= 16 && y >= 7 && y <= 16);
    case 7: // locators: a cross
        return (std::abs(cx) <= 1 && std::abs(cy) <= 8) || (std::abs(cy) <= 1 && std::abs(cx) <= 8);
    case 8: // locator labels: a cross and a bar
        return (std::abs(cx + 4) <= 1 && std::abs(cy) <= 5) || (std::abs(cy) <= 1 && std::abs(cx + 4) <= 5) ||
               (y >= 3 && y <= 5 && x >= 12 && x <= 21);
    case 9: // image plane: a picture frame with a hill
        return frame || (y >= 12 && y <= 19 && std::abs(cx) <= y - 12);
    case 10: // cameras: a body and a lens
        return (x >= 3 && x <= 14 && y >= 7 && y <= 16) || (x >= 15 && x <= 20 && std::abs(cy) <= x - 15);
    case 11: // guiding lines: a fan of three lines
        // The three lines meet at x = 2, and the outer two move one row for every two columns: at
        // x = 8 they are at y = 9 and y = 15.
        return (x >= 2 && (y == 12 || y == 12 - (x - 2) / 2 || y == 12 + (x - 2) / 2));
    case 12: // inverse selection buffer: two boxes, the back one filled
        return (x >= 9 && x <= 20 && y >= 3 && y <= 14) ||
               ((x == 3 || x == 14 || y == 9 || y == 20) && x >= 3 && x <= 14 && y >= 9 && y <= 20);
    default:
        return false;
    }
}

// Paints the glyphs side by side in one bitmap, a cell for each image index, in two flat colours.
// The six strips differ in these colours alone, so an image index means the same option in each of
// them.
CpfResourceBitmap MakeStrip(Rgb ground, Rgb glyph) {
    CpfResourceBitmap bitmap;
    bitmap.width = kImageSize * kImageCount;
    bitmap.height = kImageSize;
    bitmap.bgr.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
    for (int y = 0; y < kImageSize; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            // Column 100 of the strip, for example, is column 4 of image 4, the left edge of the
            // culling glyph.
            const Rgb c = GlyphPixel(x / kImageSize, x % kImageSize, y) ? glyph : ground;
            // The buffer takes blue first, the reverse of the order in Rgb.
            bitmap.bgr.push_back(c.b);
            bitmap.bgr.push_back(c.g);
            bitmap.bgr.push_back(c.r);
        }
    return bitmap;
}

// Settles ownership after a Create call: a widget whose creation failed is deleted here and null
// comes back, so callers must not touch their own pointer until they have tested the result.
CgdWidget* Made(CgdWidget* widget, bool created) {
    if (created)
        return widget;
    delete widget;
    return nullptr;
}

} // namespace

CtfDisplayCtrl::CtfDisplayCtrl() {
    EnableToolTips();
    SetLayout(new CgdLayout(2, 4, 4, true, false));
}

// Detaching here, while this class is still whole, lets virtual calls made on the way reach its
// overrides; from a base destructor they no longer would.
CtfDisplayCtrl::~CtfDisplayCtrl() {
    Detach();
}

void CtfDisplayCtrl::RegisterBitmaps() {
    const Rgb face{192, 192, 192}, pressed{160, 160, 160};
    const Rgb ink{20, 20, 20}, grey{128, 128, 128}, hot{0, 70, 200};
    const std::array<std::pair<int, CpfResourceBitmap>, 6> strips = {{
        {3016, MakeStrip(face, ink)},
        {3011, MakeStrip(face, grey)},
        {3014, MakeStrip(face, hot)},
        {3013, MakeStrip(pressed, ink)},
        {3012, MakeStrip(pressed, grey)},
        {3015, MakeStrip(pressed, hot)},
    }};
    // An id already in the table keeps its bitmap, so a further panel adds nothing and a picture
    // registered earlier under the same id wins.
    for (const auto& [id, strip] : strips)
        if (CpfResourceTable::FindBitmap(id) == nullptr)
            CpfResourceTable::AddBitmap(id, strip);
}

void CtfDisplayCtrl::OnCreated() {
    CgdWidget::OnCreated();
}

void CtfDisplayCtrl::OnIdleUpdate() {
    CtfDoc* doc = GetDocument();
    CsgDrawContext* active = doc != nullptr ? doc->GetScene()->GetActiveDrawContext() : nullptr;
    // The options whose change alters what the controls show or allow.
    std::uint32_t options = 0;
    if (active != nullptr) {
        const bool bits[] = {active->GetUseAlpha(),
                             active->GetDraw3dObjects(),
                             active->GetDrawLocators(),
                             active->GetDrawTextures(),
                             active->GetBackFaceCulling(),
                             active->GetDrawNormals(),
                             active->GetDrawSmartEdges(),
                             active->GetDrawLocatorLabels(),
                             active->GetDrawBackgroundImage(),
                             active->GetDrawCameras(),
                             active->GetDrawGuidingLines(),
                             CsgDrawContext::GetApplyToAllViews(),
                             CsgDrawContext::GetPickNearest()};
        // The first flag ends up highest. Together with the eight bits of alpha level and two of
        // drawing mode below, 23 bits are used, so up to nine more flags would fit.
        for (bool bit : bits)
            options = options << 1 | (bit ? 1u : 0u);
        options = options << 8 | static_cast<std::uint32_t>(active->GetAlphaLevel() & 0xFF);
        // The masks keep a value from spilling into its neighbours. With only the last flag set,
        // level 50 and mode 2 the result is ((1 << 8 | 50) << 2) | 2 = 1226.
        options = options << 2 | static_cast<std::uint32_t>(active->GetDrawingMode() & 3);
    }
    // The context is compared too, so switching between two views with equal options still
    // refreshes. Without an active context the options count as 0.
    if (active == m_shownContext && options == m_shownOptions)
        return;
    // Stored before the refresh, so an idle update arriving during it finds nothing changed and
    // returns.
    m_shownContext = active;
    m_shownOptions = options;
    if (CtfCommandHandler* handler = GetCommandHandler())
        handler->RefreshDisplayPanel();
}

// Looks from the outside in: the panel's own children, then each group's content, then the radio
// button group inside that content. The first match wins, so a child id should be unique across
// all three levels. Null when the control was not created.
CgdWidget* CtfDisplayCtrl::FindControl(int childId) const {
    if (CgdWidget* direct = FindChild(childId))
        return direct;
    for (int group : {kGroup1, kGroup2}) {
        auto* box = dynamic_cast<CgdToolBarGroup*>(FindChild(group));
        // Also taken when the group does not exist, since a dynamic_cast of null gives null.
        if (box == nullptr)
            continue;
        if (CgdWidget* found = box->GetContent()->FindChild(childId))
            return found;
        if (CgdWidget* buttons = box->GetContent()->FindChild(kModeGroup))
            if (CgdWidget* found = buttons->FindChild(childId))
                return found;
    }
    return nullptr;
}

void CtfDisplayCtrl::CreateChildren() {
    if (m_built || GetWnd() == nullptr)
        return;
    // Set before anything is built, so later calls return at once, even if some control could not
    // be created.
    m_built = true;
    RegisterBitmaps();
    auto tip = [this](CgdWidget* widget, std::int32_t messageId) {
        CqvString text;
        if (widget != nullptr && GetToolTip() != nullptr && CqvLabel::GetToolTip(messageId, text))
            GetToolTip()->SetText(widget, text);
    };
    // Row 0 holds the pictures for off and row 1 those for on; the image index picks the same cell
    // in all six strips.
    auto pictures = [](CgdTriStateBitmapHandler& handler, int image) {
        handler.SetRowBitmaps(0, CqvBitmapInfo(kOffBitmaps[0], kImageSize, image),
                              CqvBitmapInfo(kOffBitmaps[1], kImageSize, image),
                              CqvBitmapInfo(kOffBitmaps[2], kImageSize, image));
        handler.SetRowBitmaps(1, CqvBitmapInfo(kOnBitmaps[0], kImageSize, image),
                              CqvBitmapInfo(kOnBitmaps[1], kImageSize, image),
                              CqvBitmapInfo(kOnBitmaps[2], kImageSize, image));
    };
    auto bitmapBox = [&](CgdWidget* parent, int id, int image, std::int32_t messageId, std::int32_t dataId) {
        auto* box = new CgdBitmapCheckBox;
        if (Made(box, box->Create(parent, CqvString(), CqvRect(0, 0, 26, 26), id)) == nullptr)
            return;
        pictures(*box, image);
        tip(box, messageId);
        box->BindData(dataId, -1);
    };
    auto spacer = [](CgdWidget* parent, int id) {
        auto* gap = new CgdWidget;
        Made(gap, gap->Create(parent, CqvRect(0, 0, 5, 5), id));
    };
    auto separator = [](CgdWidget* parent, int id) {
        auto* line = new CgdSeparator;
        Made(line, line->Create(parent, id));
    };

    auto* group1 = new CgdToolBarGroup;
    if (Made(group1, group1->Create(this, kGroup1)) == nullptr)
        return;
    CgdWidget* row1 = group1->GetContent();
    auto* modes = new CgdButtonGroup;
    if (Made(modes, modes->Create(row1, kModeGroup)) != nullptr) {
        // Both radio buttons bind to one data id and differ by index, 0 for wireframe and 2 for
        // solid. Mode 1 has no button here.
        const struct {
            int id, image, index;
            std::int32_t tip;
        } radios[] = {{kWireframe, 0, 0, 8000133}, {kSolid, 2, 2, 8000134}};
        for (const auto& r : radios) {
            auto* radio = new CgdBitmapRadioButton;
            if (Made(radio, radio->Create(modes, CqvString(), CqvRect(0, 0, 26, 22), r.id)) == nullptr)
                continue;
            radio->SetFlat(false);
            pictures(*radio, r.image);
            tip(radio, r.tip);
            radio->BindData(kDrawingModeId, r.index);
        }
        modes->UpdateLayout();
        if (CgdLayout* pair = modes->GetLayout())
            pair->FlowToWidth();
    }
    spacer(row1, 4);
    bitmapBox(row1, kTexture, 1, 8000135, 15000581);
    spacer(row1, 6);
    auto* transparency = new CgdCheckBox;
    if (Made(transparency, transparency->Create(row1, CqvString("Transparency"), CqvRect(0, 0, 96, 22),
                                                kTransparency)) != nullptr) {
        tip(transparency, 8000136);
        transparency->BindData(15000570, -1);
    }
    auto* level = new CgdEditInteger;
    if (Made(level, level->Create(row1, CqvString(), CqvRect(0, 0, 40, 26), kLevel)) != nullptr) {
        // The upper limit of 100 stays well within the eight bits that OnIdleUpdate reserves for
        // the level.
        level->SetRange(0, 100);
        level->SetStep(1);
        tip(level, 8000136);
        level->BindData(15000568, -1);
    }

    auto* group2 = new CgdToolBarGroup;
    if (Made(group2, group2->Create(this, kGroup2)) != nullptr) {
        CgdWidget* row2 = group2->GetContent();
        bitmapBox(row2, kInverseSelection, 12, 8000137, 15000593);
        bitmapBox(row2, kBackFaceCulling, 4, 8000139, 15000572);
        bitmapBox(row2, kFaceNormals, 5, 8000140, 15000573);
        bitmapBox(row2, kSmartEdges, 6, 8000141, 15000574);
        separator(row2, 14);
        bitmapBox(row2, k3dObjects, 3, 8000138, 15000571);
        bitmapBox(row2, kLocators, 7, 8000142, 15000575);
        bitmapBox(row2, kLocatorLabels, 8, 8000143, 15000576);
        separator(row2, 18);
        bitmapBox(row2, kImagePlane, 9, 8000144, 15000577);
        bitmapBox(row2, kCameras, 10, 8000145, 15000578);
        bitmapBox(row2, kGuidingLines, 11, 8000146, 15000579);
        group2->UpdateLayout();
    }
    // A direct child of the panel, outside both groups, so it is created even when the second
    // group fails.
    auto* all = new CgdCheckBox;
    if (Made(all, all->Create(this, CqvString("Apply to All Views"), CqvRect(0, 0, 120, 24), kApplyToAll)) !=
        nullptr) {
        all->SetPushLike(true);
        all->BindData(15000594, -1);
    }
    // Layout runs from the inside out: the radio pair and the second group are already done, and
    // the panel itself is fitted last.
    group1->UpdateLayout();
    UpdateChildLayouts();
    if (CgdLayout* row = GetLayout())
        row->Fit(1);
}
