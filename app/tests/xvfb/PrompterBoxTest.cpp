// The program's message box as a user sees it: the text as written, even
// where it looks like markup, and the whole box, its buttons too, within the
// screen's available area however long the text.
#include "pfXvfbTest.h"

#include "app/dialogs/CtfPrompter.h"
#include "platform/qt/CpfQtBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(PrompterBox, TextsShowAsWrittenAndTheBoxStaysOnTheScreen) {
    TF_REQUIRE_DISPLAY();
    CpfQtBackend::EnsureApplication();
    const struct {
        const char* what;
        std::string text;
        // False for texts too long for the box, which are then checked by their beginning alone.
        bool whole; // shown whole in the box
    } cases[] = {
        {"markup signs", "Cannot read <b>house</b> & <i>roof</i>.jpg", true},
        {"a tall markup table", "<table>" + Repeated("<tr><td>row</td></tr>", 400) + "</table>", false},
        {"many lines", Repeated("A line of a long message.\n", 300), false},
        {"one long word", Repeated("x", 4000), false},
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CtfPrompter prompter;
        QString shown;
        // Starts as AutoText, so a label that is never found fails the PlainText check below.
        Qt::TextFormat format = Qt::AutoText;
        QRect frame, ok;
        bool seen = false;
        // Set before Prompt, which does not return until the box is answered: the timer fires in
        // the event loop that Prompt runs, and the locals captured by reference are still alive
        // there.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
                seen = true;
                frame = box->frameGeometry();
                // Qt's own object name for the text label inside a QMessageBox.
                if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                    shown = label->text();
                    format = label->textFormat();
                }
                // Mapped to screen coordinates to compare with the screen's area. Without an OK
                // button the rectangle stays null, and QRect::contains is false for a null one.
                if (QAbstractButton* button = box->button(QMessageBox::Ok))
                    ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            }
            // Outside the if, so the answer is given even when no box was found; the test then
            // stops at the check of seen.
            prompter.Answer(CqvMessagePrompter::kAnswerOk);
        });
        EXPECT_EQ(prompter.Prompt(c.text.c_str(), CqvMessagePrompter::kIconWarning, CqvMessagePrompter::kButtonsOk,
                                  -1, -1, 0, -1),
                  CqvMessagePrompter::kAnswerOk);
        ASSERT_TRUE(seen);
        EXPECT_EQ(format, Qt::PlainText);
        if (c.whole)
            EXPECT_EQ(shown.toStdString(), c.text);
        else
            EXPECT_TRUE(c.text.rfind(shown.chopped(1).toStdString(), 0) == 0) << "the text's start";
        EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height();
        EXPECT_TRUE(area.contains(ok)) << "the OK button at " << ok.y();
    }
}

} // namespace
