// The selection tool in the running program: F6 chooses faces, a click on a
// face of the cube in View 1 selects that face alone, and the view then
// draws it otherwise than before (probe of the face's pixel).
#include "ShellTestSupport.h"

#include "app/shell/CtfScene.h"
#include "mesh/CqvFace.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"

#include <QElapsedTimer>

using namespace shelltest;

namespace {

using Vect = CqvVect3<double>;

class SelectionShell : public ShellTest {
protected:
    QWidget* FocusView() {
        QWidget* view = CpfQtBackend::GetInstance().WidgetOf(Frame().Get3DView(0)->GetWnd());
        view->activateWindow();
        view->setFocus();
        QApplication::processEvents();
        return view;
    }
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            CpfQtBackend::GetInstance().RunIdle();
        }
    }
};

TEST_F(SelectionShell, F6AndAClickOnACubeFaceSelectItAloneDrawnSelected) {
    ASSERT_TRUE(Start());
    CsgMesh* cube = AddCube();
    // The selection tool active, as the modeling step makes it.
    Doc().GetToolController().ActivateTool("CtfSelectionTool");
    QWidget* widget = FocusView();
    CtfView* view = Frame().Get3DView(0);
    Settle();

    QTest::keyClick(widget, Qt::Key_F6);
    Settle();
    ASSERT_EQ(Doc().GetScene()->GetSelectionMode(), CsgScene::kFaceMode);

    // The face of the cube whose centre View 1 shows nearest its middle,
    // among the faces turned towards its camera.
    CsgDrawContext& context = *view->GetDrawContext();
    const int width = context.GetWidth(), height = context.GetHeight();
    ASSERT_GT(width, 50);
    int chosen = -1;
    QPoint at;
    double best = 1e300;
    for (int i = 0; i < cube->GetFaceCount(); ++i) {
        const Vect c = cube->LocalToWorld(cube->GetFace(i)->GetCentroid());
        const CqvPoint2d p = context.Project(CsgDrawContext::Homogeneous{c.x, c.y, c.z, 1.0});
        const Vect n = cube->GetFace(i)->GetNormal();
        const Vect eye = context.GetCamera()->LocalToWorld(Vect(0, 0, 0));
        if (n.Dot(eye - c) <= 0.0 || !std::isfinite(p.x) || p.x < 5 || p.y < 5 || p.x > width - 5 ||
            p.y > height - 5)
            continue;
        const double d = std::hypot(p.x - width / 2.0, p.y - height / 2.0);
        if (d < best) {
            best = d;
            chosen = i;
            at = QPoint(static_cast<int>(std::lround(p.x)), height - static_cast<int>(std::lround(p.y)));
        }
    }
    ASSERT_GE(chosen, 0) << "View 1 shows a face of the cube";
    const QImage before = GrabView(0);
    ASSERT_FALSE(before.isNull());

    QTest::mouseMove(widget, at + QPoint(1, 0));
    QTest::mouseMove(widget, at);
    Settle();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    Settle();
    for (int i = 0; i < cube->GetFaceCount(); ++i)
        EXPECT_EQ(cube->GetFace(i)->selected, i == chosen) << "face " << i;

    // Drawn selected: a pixel of the face (beside its centre, where the
    // object's axes are drawn) changes colour.
    QTest::mouseMove(widget, QPoint(2, 2));
    Settle();
    const QImage after = GrabView(0);
    ASSERT_FALSE(after.isNull());
    const QPoint inside = at + QPoint(-12, 12);
    const QPoint probe(inside.x() * after.width() / width, inside.y() * after.height() / height);
    EXPECT_NE(before.pixel(probe), after.pixel(probe)) << "the selected face is drawn in another colour";
}

} // namespace
