#include "app/dialogs/CtfPrompter.h"

#include "platform/qt/CpfQtBackend.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPoint>
#include <QScreen>
#include <QWidget>

namespace {

struct ButtonOfAnswer {
    int answer;
    QMessageBox::StandardButton button;
};

constexpr ButtonOfAnswer kButtons[] = {
    {1, QMessageBox::Ok},    {2, QMessageBox::Cancel}, {3, QMessageBox::Yes},    {4, QMessageBox::No},
    {5, QMessageBox::Abort}, {6, QMessageBox::Retry},  {7, QMessageBox::Ignore},
};

QMessageBox::StandardButtons ButtonsOfSet(int set) {
    switch (set) {
    case 1:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case 2:
        return QMessageBox::Yes | QMessageBox::No;
    case 3:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case 5:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    default:
        return QMessageBox::Ok;
    }
}

// Closing the prompt without a button.
int ClosedAnswer(int set) {
    switch (set) {
    case 0:
        return 1;
    case 1:
    case 3:
    case 4:
        return 2;
    default:
        return 0;
    }
}

// The set's own default when the caller gives none: OK, or Retry.
int DefaultAnswer(int set, int given) {
    if (given != CqvMessagePrompter::kAnswerNone)
        return given;
    if (set == 0 || set == 1)
        return CqvMessagePrompter::kAnswerOk;
    if (set == 4)
        return CqvMessagePrompter::kAnswerRetry;
    return CqvMessagePrompter::kAnswerNone;
}

QMessageBox::Icon IconOfKind(int kind) {
    switch (kind) {
    case CqvMessagePrompter::kIconError:
        return QMessageBox::Critical;
    case CqvMessagePrompter::kIconWarning:
        return QMessageBox::Warning;
    case CqvMessagePrompter::kIconInformation:
        return QMessageBox::Information;
    case CqvMessagePrompter::kIconQuestion:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// A text too long for the screen shows as much of its start as fits, the
// whole of it in the details, which scroll: the box and its buttons stay
// within the screen's available area.
void FitOnScreen(QMessageBox& box, const QString& whole, const QWidget* owner) {
    const QScreen* screen = owner != nullptr && owner->screen() != nullptr ? owner->screen()
                                                                           : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // Room for a window manager's frame and the details' button row.
    const QSize room(area.width() - 40, area.height() - 120);
    const auto fits = [&] {
        const QSize size = box.sizeHint();
        return size.width() <= room.width() && size.height() <= room.height();
    };
    if (fits())
        return;
    box.setDetailedText(whole);
    // The longest start that fits, found by halving.
    qsizetype low = 0, high = whole.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        box.setText(whole.left(middle) + QStringLiteral("\u2026"));
        if (fits())
            low = middle;
        else
            high = middle - 1;
    }
    box.setText(whole.left(low) + QStringLiteral("\u2026"));
}

// Qt centres a message box on its owner before it gives a text that wraps
// its final size, so a long text's box stood off to one side: centred again
// once it has that size, before it appears.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        const QSize before = size();
        QMessageBox::showEvent(event);
        // The same centre as before, frames as Qt allowed for them.
        if (size() != before && parentWidget() != nullptr)
            move(pos() + QPoint(before.width() / 2 - width() / 2, before.height() / 2 - height() / 2));
    }
};

} // namespace

CtfPrompter::CtfPrompter() = default;

CtfPrompter::~CtfPrompter() = default;

int CtfPrompter::Prompt(const char* text, int icon, int buttons, int, int, int defaultAnswer, int) {
    const std::string said = text != nullptr ? text : "";
    m_texts.push_back(said);
    if (!m_ahead.empty()) {
        const int answer = m_ahead.front();
        m_ahead.pop_front();
        return answer;
    }
    // Over the window that asks (a dialog, else the main window): centred on
    // it and kept above it, with or without a window manager.
    QWidget* owner = CpfQtBackend::GetInstance().OwnerWidgetOf(nullptr);
    CentredMessageBox box(IconOfKind(icon), QStringLiteral("Tessaform"), QString(), ButtonsOfSet(buttons),
                          owner);
    // The texts are plain: a "<" in one is shown, never read as markup.
    box.setTextFormat(Qt::PlainText);
    const QString whole = QString::fromUtf8(said.c_str());
    box.setText(whole);
    FitOnScreen(box, whole, owner);
    const int preferred = DefaultAnswer(buttons, defaultAnswer);
    for (const ButtonOfAnswer& b : kButtons)
        if (b.answer == preferred && (box.standardButtons() & b.button))
            box.setDefaultButton(b.button);
    m_box = &box;
    m_forced = 0;
    const int result = box.exec();
    m_box = nullptr;
    if (m_forced != 0)
        return m_forced;
    for (const ButtonOfAnswer& b : kButtons)
        if (result == b.button)
            return b.answer;
    return ClosedAnswer(buttons);
}

void CtfPrompter::Answer(int answer) {
    if (m_box == nullptr) {
        m_ahead.push_back(answer);
        return;
    }
    m_forced = answer;
    m_box->done(QMessageBox::NoButton);
}
