// The scale of a project set by the user's route under real X input
// (xdotool): Scene > Define Reference Distance on the calibrated sample
// house, a click on each of two locators, 4 typed into the tool's page and
// its Apply. The two locators then lie 4 m apart, a ruler laid between them
// before reads 4 m, and so do both after the project is saved and reopened.
#include "ShellTestSupport.h"
#include "XInputSupport.h"

#include "app/dialogs/CtfToolPropWidget.h"
#include "app/views/CtfView.h"
#include "database/shots/CqvLocator.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/objects/CsgRuler.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"

#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

#include <cmath>

using namespace shelltest;

namespace {

using Vect = CqvVect3<double>;

// Works on a copy of the sample project inside the test's home, so saving never touches the
// samples. The helpers read positions, lengths and controls afresh at every call, which lets the
// waits below see a change as it happens.
class ReferenceDistance : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A skip in the base SetUp ends that function but not this one, so it has to be asked for
        // here.
        if (IsSkipped())
            return;
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
        const fs::path samples = fs::path(TF_TEST_DATA_DIR) / ".." / ".." / ".." / "samples";
        const fs::path to = fs::path(home) / "project";
        fs::create_directories(to);
        fs::copy(samples / "house.qvi", to / "house.qvi");
        fs::copy(samples / "house", to / "house", fs::copy_options::recursive);
        project = (to / "house.qvi").string();
    }

    // The pointer comes to rest over the point (the program follows it
    // between events), then the click.
    bool ClickAt(const QPoint& global) {
        // Comes in from 3 pixels to the left, so that the second move is a real motion even when
        // the pointer already rests on the point.
        if (!xinput::Xdotool({"mousemove", QString::number(global.x() - 3), QString::number(global.y())}))
            return false;
        // The condition never holds, so this is a plain pause of 200 ms.
        xinput::WaitFor([] { return false; }, 200);
        if (!xinput::Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())}))
            return false;
        xinput::WaitFor([] { return false; }, 300);
        return xinput::Xdotool({"click", "1"});
    }
    // The first locator in id order with exactly this name, or null. The pointer belongs to the
    // open document, so look it up again after another file is opened.
    CsgLocator* Named(const char* name) {
        for (CsgLocator* locator : LocatorsInIdOrder(Db()))
            if (std::string(locator->GetName().ToCharString()) == name)
                return locator;
        return nullptr;
    }
    static Vect Position(const CsgLocator* locator) {
        const CqvLocator* l = locator->GetLocator();
        return Vect(l->m_x, l->m_y, l->m_z);
    }
    static double Distance(const Vect& a, const Vect& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
    // The world length of the project's one ruler.
    double RulerLength() {
        // Stops at the first ruler it meets, so the result is clear only while the project holds
        // one. Both ends are taken to world space before measuring, to compare with the locators'
        // distance. The -1 for no ruler can pass for no real length.
        for (auto it = Db().GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* ruler = dynamic_cast<CsgRuler*>(it.GetCurrent()))
                return Distance(ruler->LocalToWorld(ruler->GetStartPoint()), ruler->LocalToWorld(ruler->GetEndPoint()));
        return -1.0;
    }
    // A control of the tool's page 16.
    CgdWidget* PageChild(int group, int control) {
        // Controls sit one level down, in the content of their group: PageChild(10, 11) is control
        // 11 inside group 10. A missing panel, page or group gives null, so a wait can call this
        // before the page is built.
        CtfToolPropWidget* panel = Frame().GetToolPropPanel();
        CgdWidget* page = panel != nullptr ? panel->FindChild(16) : nullptr;
        auto* box = page != nullptr ? dynamic_cast<CgdToolBarGroup*>(page->FindChild(group)) : nullptr;
        return box != nullptr ? box->GetContent()->FindChild(control) : nullptr;
    }
    // Its global centre while it shows.
    QPoint PageControl(int group, int control) {
        CgdWidget* child = PageChild(group, control);
        QWidget* widget = child != nullptr && child->GetWnd() != nullptr
                              ? CpfQtBackend::GetInstance().WidgetOf(child->GetWnd())
                              : nullptr;
        // The point (-1, -1) stands for a control that is not showing; the waits below test x for
        // it.
        if (widget == nullptr || !widget->isVisible())
            return QPoint(-1, -1);
        return widget->mapToGlobal(widget->rect().center());
    }

    std::string project;
};

TEST_F(ReferenceDistance, FourMetresBetweenTwoLocatorsScaleEveryRulerThroughSaveAndReopen) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(project.c_str())));
    QApplication::processEvents();
    CsgLocator* a = Named("Locator");
    CsgLocator* b = Named("Locator_4");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    const double before = Distance(Position(a), Position(b));
    ASSERT_GT(before, 0.0);
    // If the sample already had the locators about 4 apart, the checks after Apply would hold
    // without any scaling.
    ASSERT_GT(std::abs(before - 4.0), 0.5) << "the sample's own scale is another";
    // A ruler between them, measured before the scale is set.
    Doc().GetKernel().InsertEntity(new CsgDistanceRuler(Position(a), Position(b)), true, false, -1);
    // Shows that the ruler measures what the locators do before the scale changes, so a later
    // difference comes from Apply.
    ASSERT_NEAR(RulerLength(), before, 1e-9);

    // Scene > Define Reference Distance, by the pointer.
    QMenuBar* bar = Frame().menuBar();
    QMenu* owner = nullptr;
    QAction* scene = nullptr;
    QAction* item = nullptr;
    // FindMenuItem also reports the menu that holds the item. It has to be the top-level menu
    // itself, because the clicks below open one menu and no submenu.
    for (QAction* top : bar->actions())
        if (top->menu() != nullptr && (item = FindMenuItem(top->menu(), 32972, &owner)) != nullptr) {
            scene = top;
            break;
        }
    ASSERT_NE(item, nullptr) << "Define Reference Distance in the menus";
    ASSERT_EQ(owner, scene->menu());
    ASSERT_TRUE(xinput::Xdotool({"windowfocus", "--sync", QString::number(Frame().winId())}));
    ASSERT_TRUE(ClickAt(bar->mapToGlobal(bar->actionGeometry(scene).center())));
    // The item's place is clicked once its menu is on the screen; before that the click would land
    // on whatever lies there.
    ASSERT_TRUE(xinput::WaitFor([&] { return owner->isVisible(); }));
    ASSERT_TRUE(ClickAt(owner->mapToGlobal(owner->actionGeometry(item).center())));
    ASSERT_TRUE(xinput::WaitFor([&] { return Frame().GetToolPropPanel()->GetPage() == 16; }));
    ASSERT_TRUE(xinput::WaitFor([&] { return PageControl(10, 11).x() >= 0; }))
        << "the page shows its distance field";
    EXPECT_GE(PageControl(14, 15).x(), 0) << "Apply";
    EXPECT_GE(PageControl(14, 16).x(), 0) << "Reset";
    CsgWorldSpace* space = Doc().GetKernel().CsgKernel::GetWorldSpace();
    ASSERT_NE(space, nullptr) << "the tool started the world space";

    // A click on each locator where view 1 shows it.
    CtfView* view = Frame().Get3DView(0);
    QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
    for (CsgLocator* locator : {a, b}) {
        const Vect p = Position(locator);
        // The projection counts its rows from the bottom, as OpenGL does.
        const CqvPoint w = view->GetDrawContext()->ProjectToWindow(CsgDrawContext::Homogeneous{p.x, p.y, p.z, 1.0});
        // Turns the row around for Qt, which counts from the top: in a widget 400 high, a
        // projected y of 100 becomes 300.
        const QPoint at(w.x, widget->height() - w.y);
        // A point outside the view would send the click to another widget.
        ASSERT_TRUE(widget->rect().contains(at)) << locator->GetName().ToCharString();
        ASSERT_TRUE(ClickAt(widget->mapToGlobal(at)));
        // Gives the view time to take this pick before the pointer moves on to the next locator.
        QTest::qWait(300);
    }
    ASSERT_TRUE(xinput::WaitFor([&] { return space->IsScaleDefined(); })) << "both locators taken";

    // 4 typed into the field, then Apply.
    ASSERT_TRUE(ClickAt(PageControl(10, 11)));
    // Ctrl+A selects what the field holds, so the 4 replaces it; typed after an existing 1 it
    // would read 14. xdotool runs both commands, key and type, in one call.
    ASSERT_TRUE(xinput::Xdotool({"key", "ctrl+a", "type", "4"}));
    ASSERT_TRUE(xinput::Xdotool({"key", "Return"}));
    // Return hands the typed number to the world space, which must hold it before Apply is used.
    ASSERT_TRUE(xinput::WaitFor([&] { return std::abs(space->GetReferenceDistance() - 4.0) < 1e-12; }))
        << space->GetReferenceDistance();
    // A click on a disabled button would be lost, so the test waits for it to be enabled first.
    ASSERT_TRUE(xinput::WaitFor([&] { return PageChild(14, 15)->IsEnabled(); })) << "Apply enabled";
    ASSERT_TRUE(ClickAt(PageControl(14, 15)));
    // The positions are read again at each poll. Had the locators been 2 apart, they would have to
    // move to twice that distance.
    EXPECT_TRUE(xinput::WaitFor([&] { return std::abs(Distance(Position(a), Position(b)) - 4.0) < 1e-6; }))
        << Distance(Position(a), Position(b)) << " ref " << space->GetReferenceDistance() << " scale "
        << space->GetScaleDistance() << " defined " << space->IsScaleDefined() << " undo "
        << Doc().GetKernel().GetUndoCount();
    // The ruler was neither picked nor edited, so its new length shows that the scale reaches
    // other objects too.
    EXPECT_NEAR(RulerLength(), 4.0, 1e-6);
    // An empty variable counts as unset. The result of the screen capture is ignored, so a missing
    // import tool does not fail the test.
    if (const char* pictures = std::getenv("TF_TEST_PICTURES"); pictures != nullptr && *pictures != '\0') {
        fs::create_directories(pictures);
        QProcess::execute("import", {"-window", "root", QString::fromStdString(std::string(pictures) +
                                                                               "/reference-distance-applied.png")});
    }

    // Saved and opened again.
    const std::string saved = home + "/scaled.qvi";
    // Saved under a new name, so the reopening reads what this save wrote and not the copied
    // sample.
    ASSERT_TRUE(Doc().DoSave(CqvString(saved.c_str())));
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(saved.c_str())));
    // The old pointers belong to the document that was open before, so both locators are looked up
    // by name again.
    a = Named("Locator");
    b = Named("Locator_4");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_NEAR(Distance(Position(a), Position(b)), 4.0, 1e-6);
    EXPECT_NEAR(RulerLength(), 4.0, 1e-6);
}

} // namespace
