// Every row of the owner-drawn lists and trees is drawn where it belongs: each
// row's band holds ink, the ink of a row's text stays inside its band, and the
// space below the last row is blank.
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/lists/CgdTreeCtrl.h"
#include "toolkit/lists/CgdTreeItem.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfWnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rows of y in [top, bottom) holding any pixel other than the background
// between x and right.
std::vector<int> InkedLines(const QImage& image, int left, int right, int top, int bottom, QRgb background) {
    std::vector<int> lines;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != (background & 0xFFFFFFu)) {
                lines.push_back(y);
                break;
            }
    return lines;
}

// One visible row: its depth in the tree and its text.
struct VisibleRow {
    int depth;
    std::string text;
};

// Checks the picture of a list or tree of rows of height h from the top of
// its client area: every row's band holds ink right of its tree column (for a
// plain list, from the left edge), no ink strays outside the bands, and the
// rest of the control is blank.
void ExpectRowsDrawn(CgdWidget& control, const std::vector<VisibleRow>& rows, int h, int indent,
                     int treeColumn) {
    control.Redraw();
    const QImage* image = CpfWindowSurface::ImageOf(control.GetWnd());
    ASSERT_NE(image, nullptr);
    const int frame = control.GetFrameWidth();
    const int width = control.GetSize().width - frame;
    const int below = frame + h * static_cast<int>(rows.size());
    ASSERT_LT(below + 4, control.GetSize().height - frame) << "the control must be taller than its rows";
    const QRgb background = image->pixel(width - 2, control.GetSize().height - frame - 2);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int top = frame + h * static_cast<int>(r);
        const int left = frame + rows[r].depth * indent + treeColumn;
        const std::vector<int> ink = InkedLines(*image, left, width, top, top + h, background);
        EXPECT_GE(ink.size(), 3u) << "row " << r << " \"" << rows[r].text << "\" is not drawn";
    }
    EXPECT_EQ(InkedLines(*image, frame, width, below + 1, control.GetSize().height - frame, background),
              std::vector<int>{})
        << "ink below the last row";
}

class RowPaintingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 400, 400), 1)); }
    ClfLookAndFeelHandler looks;
    CgdWidget parent;
};

TEST_F(RowPaintingTest, ListsDrawEveryRow) {
    const std::vector<std::string> names{"General", "Display", "Texture", "Modelling", "Export"};
    std::vector<VisibleRow> rows;
    for (const std::string& name : names)
        rows.push_back({0, name});
    int at = 0;
    for (const char* kind : {"list", "drop-down list"}) {
        SCOPED_TRACE(kind);
        CgdListCtrl* list = std::string(kind) == "list" ? new CgdListCtrl : new CgdComboBoxListCtrl;
        ASSERT_TRUE(list->Create(&parent, CqvRect(at, 0, at + 150, 160), 9 + at));
        at += 160;
        for (std::size_t i = 0; i < names.size(); ++i)
            list->AddItem(new CgdListItem(static_cast<int>(i), names[i].c_str()));
        ExpectRowsDrawn(*list, rows, list->GetRowHeight(), 0, 0);
    }
}

// A tree taller than its rows: its cells sit in the bands of their lines and
// glyphs, not centred in the whole control.
TEST_F(RowPaintingTest, TreeDrawsEveryRowInItsBand) {
    auto* tree = new CgdTreeCtrl;
    ASSERT_TRUE(tree->Create(&parent, CqvRect(0, 0, 200, 240), 9));
    auto row = [](CgdItemContainer& into, const char* text) {
        auto* r = new CgdTreeItem;
        r->SetText(CqvString(text));
        into.AddItem(r);
        return r;
    };
    CgdTreeItem* camera = row(*tree, "Camera");
    CgdTreeItem* location = row(*camera, "Location");
    row(*location, "Point");
    row(*camera, "Target");
    row(*tree, "Light");
    CgdTreeItem* closed = row(*tree, "Group");
    row(*closed, "Hidden");
    closed->Collapse();
    tree->SetDirty(true);
    ExpectRowsDrawn(*tree,
                    {{0, "Camera"}, {1, "Location"}, {2, "Point"}, {1, "Target"}, {0, "Light"}, {0, "Group"}},
                    tree->GetRowHeight(), ClfLookAndFeelHandler::GetMetric(8), tree->GetRowHeight());
}

} // namespace
