// The check that a stored bar layout gets before Qt reads it.
#include "toolkit/frames/tkBarState.h"

#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

QDockWidget* Dock(QMainWindow& window, const char* name, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(QString::fromLatin1(name), &window);
    // Qt's saveState and restoreState tell docks and toolbars apart by object name, so each needs
    // its own.
    dock->setObjectName(QString::fromLatin1(name));
    dock->setWidget(new QWidget);
    window.addDockWidget(area, dock);
    return dock;
}

// A layout with toolbars on two lines and a side, docks side by side, split,
// tabbed and floating.
QByteArray RichLayout(QMainWindow& window) {
    window.setCentralWidget(new QWidget);
    window.resize(800, 600);
    for (const char* name : {"Top1", "Top2", "Left"}) {
        auto* bar = new QToolBar(QString::fromLatin1(name), &window);
        bar->setObjectName(QString::fromLatin1(name));
        bar->addAction(QString::fromLatin1("a"));
        if (std::string(name) == "Left")
            window.addToolBar(Qt::LeftToolBarArea, bar);
        else
            window.addToolBar(bar);
        if (std::string(name) == "Top1")
            window.addToolBarBreak();
    }
    QDockWidget* a = Dock(window, "A", Qt::LeftDockWidgetArea);
    QDockWidget* b = Dock(window, "B", Qt::LeftDockWidgetArea);
    QDockWidget* c = Dock(window, "C", Qt::RightDockWidgetArea);
    QDockWidget* d = Dock(window, "D", Qt::BottomDockWidgetArea);
    window.tabifyDockWidget(a, b);
    window.splitDockWidget(c, Dock(window, "E", Qt::RightDockWidgetArea), Qt::Vertical);
    window.show();
    d->setFloating(true);
    // Lets the pending show, layout and floating events run, so that the saved state describes a
    // settled window.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The version number 3 is stored in the state; the check and restoreState must be given the
    // same one.
    return window.saveState(3);
}

QByteArray Hanging() {
    // a toolbar line that claims 2^31 - 1 bars after the header
    const char bytes[] = {0, 0, 0, char(0xff), 0, 0, 0,    0,          char(0xfc), 0,         0,
                          0, 1, 0, 0,          0, 0, 0x7f, char(0xff), char(0xff), char(0xff)};
    // The length is passed explicitly because the data begins with zero bytes, where a C string
    // would end.
    return QByteArray(bytes, sizeof bytes);
}

TEST(BarState, LayoutsQtWritesAreSoundAndDamagedOnesAreRefusedQuickly) {
    CpfQtBackend::EnsureApplication();
    QMainWindow window;
    const QByteArray layout = RichLayout(window);
    std::string why;
    EXPECT_TRUE(tkIsBarStateSound(layout, 3, why)) << why;
    EXPECT_TRUE(tkIsBarStateSound(QMainWindow().saveState(), 0, why)) << why;

    struct Case {
        const char* name;
        QByteArray state;
        int version;
        const char* why;
    };
    // The expected text tells which check refused the state, so a case cannot pass by failing for
    // another reason.
    const Case cases[] = {
        {"empty", QByteArray(), 0, "no layout header"},
        {"other version", layout, 2, "layout of another version"},
        {"claims 2^31 bars", Hanging(), 0, "damaged layout"},
        {"too large", QByteArray(int(kBarStateMaxBytes) + 1, 0), 0, "layout too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(tkIsBarStateSound(c.state, c.version, why));
        EXPECT_EQ(why, c.why);
    }

    // Every layout cut short or with one byte changed: what the check lets
    // through, Qt restores at once.
    QMainWindow other;
    // A second window with the same named bars and docks gives restoreState real objects to place.
    RichLayout(other);
    const auto start = Clock::now();
    int passed = 0;
    // The loop includes at == size, where both variants are the intact layout; so passed must end
    // above zero. At any smaller position the XOR with 0x7f is sure to change the byte.
    for (int at = 0; at <= layout.size(); ++at) {
        QByteArray cut = layout.left(at);
        QByteArray changed = layout;
        if (at < layout.size())
            changed[at] = char(changed[at] ^ 0x7f);
        for (const QByteArray& state : {cut, changed})
            if (tkIsBarStateSound(state, 3, why)) {
                ++passed;
                // Runs only for states that the check accepted, so a damaged state that slips
                // through costs its restoring time here.
                other.restoreState(state, 3);
            }
    }
    EXPECT_GT(passed, 0);
    // Measured after the loop, this catches states that are slow to restore.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

} // namespace
