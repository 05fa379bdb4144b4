/*
 * Keeps a colour as three bytes, paints the button's face with it and lets a click replace it
 * through a dialog. UpdateValue loads the bytes from the data control and StoreValue writes them
 * back. OnClicked changes them only after a confirmed choice and then calls SendToServer. A flag
 * set while the dialog runs tells focusOutEvent to bypass the control base.
 */
#include "toolkit/controls/CbnColorButton.h"

#include "kernel/data/CqvDataControl.h"

#include <QColorDialog>
#include <QPainter>

CbnColorButton::CbnColorButton(QWidget* parent) : CbnNativeControlT<QPushButton>(parent) {
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

void CbnColorButton::BeginRefresh() {
    m_bytes[0] = m_bytes[1] = m_bytes[2] = 0;
    update();
}

void CbnColorButton::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    // An unserved control, or one without the colour flag, shows black.
    const bool answered = !control->IsUnserved() && (control->GetAnswerFlags() & CqvDataControl::kColorAnswered);
    for (int i = 0; i < 3; ++i)
        m_bytes[i] = answered ? control->GetColor()[i] : 0;
    update();
}

bool CbnColorButton::StoreValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return false;
    control->SetColor(m_bytes[0], m_bytes[1], m_bytes[2]);
    return true;
}

bool CbnColorButton::ChooseColor(QColor& color) {
    const QColor chosen = QColorDialog::getColor(color, this);
    // Qt answers an invalid colour on cancel; the caller's colour then stays as it was.
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

void CbnColorButton::OnClicked() {
    QColor color = GetColor();
    m_dialogOpen = true;
    const bool chosen = ChooseColor(color);
    m_dialogOpen = false;
    if (chosen) {
        // Red 200, green 30, blue 10 is stored as 10, 30, 200. The bytes must be set before
        // SendToServer, since StoreValue reads them.
        m_bytes[0] = static_cast<unsigned char>(color.blue());
        m_bytes[1] = static_cast<unsigned char>(color.green());
        m_bytes[2] = static_cast<unsigned char>(color.red());
        update();
        SendToServer();
    }
    setFocus(Qt::OtherFocusReason);
}

void CbnColorButton::focusOutEvent(QFocusEvent* e) {
    // The colour dialog takes the focus for a while; that is no focus loss.
    if (m_dialogOpen) {
        QPushButton::focusOutEvent(e);
        return;
    }
    CbnNativeControlT<QPushButton>::focusOutEvent(e);
}

void CbnColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect with a one-pixel pen covers one pixel more than the width and height, so the
    // rectangle is shrunk to keep the right and bottom edges visible.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), GetColor());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawRect(r);
    if (hasFocus()) {
        const QColor c = GetColor();
        // The focus frame uses the inverse colour to stand out from the face: (200, 30, 10) gives
        // (55, 225, 245).
        painter.setPen(QPen(QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()), 1, Qt::DotLine));
        painter.drawRect(r.adjusted(2, 2, -2, -2));
    }
    if (!isEnabled())
        painter.fillRect(rect(), QBrush(palette().color(QPalette::Button), Qt::Dense4Pattern));
}
